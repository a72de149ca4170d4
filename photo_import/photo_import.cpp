#include "photo_import/photo_import.h"

#include "base/cp1252.h"
#include "image/jpeg_codec.h"
#include "photo_import/orientation.h"
#include "photo_import/photo_metadata.h"
#include "photo_import/photo_title.h"
#include "photo_import/reduce_picture.h"
#include "scene/scene_writer.h"

namespace kv {
namespace {

bool SidesSwap(int orientation) { return orientation >= 5 && orientation <= 8; }

// The picture fitted into the preview's 4:3 frame on black, so the grid,
// which stretches previews over its cells, keeps the picture's shape.
Bitmap32 Letterboxed(const Bitmap32& picture) {
  const FitSize fit = FitWithin(picture.Width(), picture.Height(), kPhotoPreviewWidth, kPhotoPreviewHeight);
  // A small picture is enlarged to the frame's height or width as well.
  FitSize size = fit;
  if (fit.width < kPhotoPreviewWidth && fit.height < kPhotoPreviewHeight) {
    const double scale = std::min(static_cast<double>(kPhotoPreviewWidth) / picture.Width(),
                                  static_cast<double>(kPhotoPreviewHeight) / picture.Height());
    size = {std::max(1, static_cast<int32_t>(picture.Width() * scale)),
            std::max(1, static_cast<int32_t>(picture.Height() * scale))};
  }
  const Bitmap32 small = size.width <= picture.Width() ? ReducePicture(picture, size.width, size.height) : picture;
  Bitmap32 frame(kPhotoPreviewWidth, kPhotoPreviewHeight, 0xFF000000u);
  const int32_t left = (kPhotoPreviewWidth - size.width) / 2;
  const int32_t top = (kPhotoPreviewHeight - size.height) / 2;
  for (int32_t y = 0; y < size.height; ++y) {
    // An enlarged picture is sampled from the nearest pixel.
    const uint32_t* in = small.Row(y * small.Height() / size.height);
    uint32_t* out = frame.Row(top + y) + left;
    for (int32_t x = 0; x < size.width; ++x) out[x] = in[x * small.Width() / size.width];
  }
  return frame;
}

}  // namespace

ImportedPhoto ImportPhoto(std::span<const uint8_t> bytes, std::string_view file_name,
                          const PhotoImportOptions& options) {
  ImportedPhoto photo;
  // JPEG streams are decoded no larger than needed: the header tells the
  // size, and the decoder scales by eighths.
  int32_t min_width = 0, min_height = 0;
  if (SniffPictureFormat(bytes) == PictureFormat::Jpeg) {
    const JpegSize stored = ReadJpegSize(bytes.data(), bytes.size());
    // The fit is decided on the picture as seen, which may be turned.
    const FitSize fit = FitWithin(stored.width, stored.height, options.maxWidth, options.maxHeight);
    const FitSize fit_turned = FitWithin(stored.height, stored.width, options.maxWidth, options.maxHeight);
    // Either orientation may apply; the larger need covers both.
    min_width = std::max(fit.width, fit_turned.height);
    min_height = std::max(fit.height, fit_turned.width);
  }
  SourcePicture source = DecodePictureSource(bytes, min_width, min_height);
  photo.format = source.format;
  photo.turned = source.orientation != 1;
  const bool swap = SidesSwap(source.orientation);
  const int32_t seen_width = swap ? source.height : source.width;
  const int32_t seen_height = swap ? source.width : source.height;
  const FitSize target = FitWithin(seen_width, seen_height, options.maxWidth, options.maxHeight);
  photo.reduced = target.width < seen_width || target.height < seen_height;
  photo.width = target.width;
  photo.height = target.height;

  Bitmap32 picture =
      source.orientation == 1 ? std::move(source.pixels) : ApplyOrientation(source.pixels, source.orientation);
  source.pixels = Bitmap32();
  if (picture.Width() != target.width || picture.Height() != target.height) {
    picture = ReducePicture(picture, target.width, target.height);
  }

  SceneFileData scene;
  photo.converted = !(source.playableJpeg && !photo.turned && !photo.reduced);
  if (photo.converted) {
    scene.BackgroundJpeg = EncodeJpeg(picture, options.jpegQuality);
  } else {
    scene.BackgroundJpeg.assign(bytes.begin(), bytes.end());
  }
  scene.PreviewJpeg = EncodeJpeg(Letterboxed(picture), 85);
  photo.preview = scene.PreviewJpeg;
  photo.title = PhotoTitle(source.exif, source.xmp);
  if (photo.title.empty()) photo.title = TitleFromFileName(file_name);
  scene.Title = Utf8ToCp1252Name(photo.title);
  scene.Note = Utf8ToCp1252Name(file_name);
  scene.MaskWords = {target.width, target.height};
  photo.scene = SceneFileBytes(scene);
  return photo;
}

}  // namespace kv
