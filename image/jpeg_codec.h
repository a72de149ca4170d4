#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "image/bitmap32.h"

namespace kv {

struct JpegSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The size in the stream's header. Errors raise kv::Error("JPEG error #N")
// with the decoder's message number.
JpegSize ReadJpegSize(const uint8_t* data, size_t size);

// Decodes straight into `out` (resized to the picture, its memory reused
// when large enough; opaque 0xFFRRGGBB). A stream cut short decodes as far
// as it goes, as the decoder allows. After an error `out` is black.
void DecodeJpeg(const uint8_t* data, size_t size, Bitmap32& out);
inline void DecodeJpeg(std::span<const uint8_t> data, Bitmap32& out) { DecodeJpeg(data.data(), data.size(), out); }

// The smallest of the decoder's scales (at most 1:1) of a `full` picture
// that still covers width x height; `full` when no smaller one does.
JpegSize ScaledJpegSize(JpegSize full, int32_t width, int32_t height);
// As DecodeJpeg, at ScaledJpegSize(its size, width, height).
void DecodeJpegCovering(std::span<const uint8_t> data, int32_t width, int32_t height, Bitmap32& out);

// Baseline JPEG, 4:2:0, quality 1 to 100.
std::vector<uint8_t> EncodeJpeg(const Bitmap32& picture, int quality = 90);

}  // namespace kv
