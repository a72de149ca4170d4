#pragma once

// Pictures as authors bring them, decoded through the system's libraries:
// JPEG (CMYK and YCCK too), PNG, GIF, BMP, WebP, TIFF, HEIF/HEIC, AVIF and
// JPEG XL, told apart by their first bytes, not their names.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/bitmap32.h"

namespace kv {

enum class PictureFormat { Jpeg, Png, Gif, Bmp, WebP, Tiff, Heif, Avif, JpegXl, Unknown };

// The format of a file by its first bytes.
PictureFormat SniffPictureFormat(std::span<const uint8_t> bytes);
const char* PictureFormatName(PictureFormat format);

struct SourcePicture {
  PictureFormat format = PictureFormat::Unknown;
  // Opaque pixels as stored, transparency laid over black; the orientation
  // below is still to be applied.
  Bitmap32 pixels;
  // The picture's full size as stored (the pixels may be a reduced decode).
  int32_t width = 0;
  int32_t height = 0;
  // EXIF orientation 1 to 8 still to apply; formats whose decoders turn the
  // picture themselves (HEIF, AVIF, JPEG XL) report 1.
  int orientation = 1;
  // Metadata blocks found: EXIF (from its TIFF header on) and XMP.
  std::vector<uint8_t> exif;
  std::string xmp;
  // An 8-bit YCbCr or grey JPEG: the show plays these bytes as they are.
  bool playableJpeg = false;
};

// Decodes a picture file's bytes. JPEG streams are decoded at the smallest
// of the decoder's scales that keeps at least min_width x min_height (when
// given); other formats at their full size. Raises kv::Error with the reason
// when the bytes are not a picture this can read.
SourcePicture DecodePictureSource(std::span<const uint8_t> bytes, int32_t min_width = 0, int32_t min_height = 0);

}  // namespace kv
