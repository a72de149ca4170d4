#pragma once

// A photo made into what the show plays: a scene without water whose
// background is the picture, upright and no larger than the largest screen
// aimed at, whose preview is a small letterboxed copy for the thumbnail grid,
// and whose title is the one the grid shows under it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "photo_import/picture_source.h"

namespace kv {

struct PhotoImportOptions {
  // Larger pictures are reduced to fit, keeping their proportions.
  int32_t maxWidth = 3840;
  int32_t maxHeight = 2160;
  int jpegQuality = 92;
};

struct ImportedPhoto {
  std::vector<uint8_t> scene;    // the scene file's bytes
  std::vector<uint8_t> preview;  // its preview picture, a JPEG
  std::string title;           // UTF-8, as the grid shows it
  PictureFormat format = PictureFormat::Unknown;
  bool converted = false;  // re-encoded, not taken as it was
  bool turned = false;     // its EXIF orientation applied
  bool reduced = false;
  int32_t width = 0;  // as shown
  int32_t height = 0;
};

// The size of the preview picture: the grid's 4:3 cells at twice their size.
inline constexpr int32_t kPhotoPreviewWidth = 224;
inline constexpr int32_t kPhotoPreviewHeight = 168;

// `file_name` (UTF-8) gives the title when the picture has none of its own.
// Raises kv::Error with the reason when the bytes are not a picture this
// can read.
ImportedPhoto ImportPhoto(std::span<const uint8_t> bytes, std::string_view file_name,
                          const PhotoImportOptions& options);

}  // namespace kv
