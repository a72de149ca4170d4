/*
 * Turns a picture property's bytes into a premultiplied QImage for drawing, and charges each
 * picture's size against a per-window pixel budget before the full decode. DecodePictureProperty
 * probes the size, asks the budget, then decodes through a metafile renderer shared by all calls.
 * WithTransparency works on its result to key out a bitmap's bottom-left colour.
 */
#include "platform/forms/design_picture.h"

#include "config/property_values.h"
#include "base/message_box.h"
#include "config/form_picture.h"
#include "platform/svg_metafile_renderer.h"

namespace kv {
namespace {

constexpr int64_t kWindowPicturePixels = int64_t{1} << 26;

const std::vector<uint8_t>& BytesOf(const FormProperty& property) {
  if (property.value.kind != FormValue::Kind::Binary) ThrowInvalidValue(property);
  return property.value.bytes;
}

}  // namespace

PictureBudget WindowPictureBudget() { return PictureBudget(kWindowPicturePixels); }

DesignPicture DecodePictureProperty(const FormProperty& property, PictureBudget& budget,
                                    std::optional<PictureSize> drawn) {
  const auto& bytes = BytesOf(property);
  DesignPicture picture;
  // An empty byte list gives a null image and takes nothing from the budget.
  if (bytes.empty()) return picture;
  const PictureSize size = DecodedSize(ProbeFormPicture(bytes), drawn);
  // The budget is charged with the probed size, so a picture too large for what remains is never
  // decoded at all.
  if (!budget.Take(size.width, size.height)) {
    WriteToStderr("Picture " + property.name + " (line " + std::to_string(property.line) + ", " +
                  std::to_string(size.width) + " x " + std::to_string(size.height) +
                  ") left out: the window's pictures would take more than 256 MB");
    return picture;
  }
  static const SvgMetafileRenderer metafiles;
  const FormPicture decoded = DecodeFormPicture(bytes, &metafiles, drawn);
  if (decoded.pixels.Empty()) return picture;
  // Bitmaps and JPEG pictures are opaque; icons, GIF pictures and
  // metafiles carry their own transparency.
  const FormPictureFormat format = decoded.info.format;
  const bool own_alpha = format != FormPictureFormat::Bmp && format != FormPictureFormat::Jpeg;
  const Bitmap32& pixels = decoded.pixels;
  // The decoded pixels are wrapped without copying; convertToFormat then builds an image of its
  // own, which outlives the decoded buffer.
  picture.image = QImage(reinterpret_cast<const uchar*>(pixels.Bits()), pixels.Width(), pixels.Height(),
                         pixels.Stride() * 4, own_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  picture.bitmap = decoded.info.IsBitmap();
  return picture;
}

QImage WithTransparency(const DesignPicture& picture) {
  if (!picture.bitmap || picture.image.isNull()) return picture.image;
  QImage image = picture.image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The full ARGB value is compared, so only pixels exactly equal to the bottom-left one
      // become fully transparent.
      if (row[x] == key) row[x] = 0;
    }
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace kv
