/*
 * Renders a WMF or EMF file into a Bitmap32 of the requested size. It converts the file to SVG
 * text, draws that with QSvgRenderer onto a transparent ARGB32 image, and copies the image row by
 * row.
 */
#include "platform/svg_metafile_renderer.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

#include "base/error.h"
#include "image/metafile_svg.h"
#include "image/picture_limits.h"

namespace kv {

Bitmap32 SvgMetafileRenderer::Render(FormPictureFormat format, std::span<const uint8_t> file, int32_t width,
                                     int32_t height) const {
  // Checked in 64 bits before anything is allocated, so a product above kMaxPicturePixels cannot
  // overflow.
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPicturePixels) {
    throw Error("Metafile: bad picture size " + std::to_string(width) + " x " + std::to_string(height));
  }
  if (format != FormPictureFormat::Wmf && format != FormPictureFormat::Emf)
    throw Error("Metafile: not a metafile");
  const std::string svg =
      MetafileToSvg(format == FormPictureFormat::Wmf ? MetafileKind::Wmf : MetafileKind::Emf, file.data(),
                    file.size(), width, height);
  // fromRawData does not copy; svg is declared first and outlives the renderer.
  QSvgRenderer renderer(QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) throw Error("Metafile: the drawing cannot be read");
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) throw Error("Metafile: no memory for the picture");
  image.fill(Qt::transparent);
  {
    // The painter lives in its own scope so drawing ends before the pixels are read.
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
  }
  Bitmap32 out;
  out.SetSizeForOverwrite(width, height);
  for (int32_t y = 0; y < height; ++y) {
    // Reads width * 4 bytes from each scan line; Format_ARGB32 words are non-premultiplied
    // 0xAARRGGBB, so undrawn areas keep alpha 0.
    std::memcpy(out.Row(y), image.constScanLine(y), static_cast<size_t>(width) * 4);
  }
  return out;
}

}  // namespace kv
