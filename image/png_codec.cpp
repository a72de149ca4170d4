/*
 * Decodes PNG data into a Bitmap32 and encodes a Bitmap32 as PNG through libpng's simplified
 * png_image interface. Decoding reads the header first, rejects oversized pictures before
 * allocating, and then has the library write BGRA rows straight into the bitmap. Encoding drops
 * alpha: RgbBytes packs each pixel's red, green and blue bytes, and WriteImage prepares an RGB
 * png_image for both the memory writer and the file writer.
 */
#include "image/png_codec.h"

#include <png.h>

#include <cstring>

#include "base/error.h"
#include "image/picture_limits.h"

namespace kv {

Bitmap32 DecodePng(const uint8_t* data, size_t size) {
  png_image image;
  // The interface expects a zeroed png_image with only its version set before a read or a write
  // begins.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    throw Error(std::string("PNG: ") + image.message);
  }
  // The product is taken in 64 bits: 8192 x 8192 is exactly the limit and passes, while 8193 x
  // 8192 is refused.
  if (static_cast<int64_t>(image.width) * image.height > kMaxPicturePixels || image.width > 0x7FFFFFFF ||
      image.height > 0x7FFFFFFF) {
    png_image_free(&image);
    throw Error("PNG: picture too large");
  }
  image.format = PNG_FORMAT_BGRA;  // bytes B G R A = 0xAARRGGBB
  Bitmap32 out(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
  if (!png_image_finish_read(&image, nullptr, out.Bits(), out.Stride() * 4, nullptr)) {
    std::string message = std::string("PNG: ") + image.message;
    png_image_free(&image);
    throw Error(message);
  }
  return out;
}

namespace {

std::vector<uint8_t> RgbBytes(const Bitmap32& picture) {
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.Width()) * picture.Height() * 3);
  uint8_t* dst = rgb.data();
  for (int32_t y = 0; y < picture.Height(); ++y) {
    const uint32_t* row = picture.Row(y);
    for (int32_t x = 0; x < picture.Width(); ++x) {
      *dst++ = static_cast<uint8_t>(row[x] >> 16);
      *dst++ = static_cast<uint8_t>(row[x] >> 8);
      *dst++ = static_cast<uint8_t>(row[x]);
    }
  }
  return rgb;
}

png_image WriteImage(const Bitmap32& picture) {
  if (picture.Empty()) throw Error("PNG: empty picture");
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  return image;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Bitmap32& picture) {
  png_image image = WriteImage(picture);
  const std::vector<uint8_t> rgb = RgbBytes(picture);
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the size needed; the second call writes into a
  // buffer of that size, and the vector is then cut to the size actually written.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    throw Error(std::string("PNG: ") + image.message);
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
    throw Error(std::string("PNG: ") + image.message);
  }
  out.resize(size);
  return out;
}

void SavePng(const Bitmap32& picture, const std::string& path) {
  png_image image = WriteImage(picture);
  const std::vector<uint8_t> rgb = RgbBytes(picture);
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    throw Error("Cannot write file \"" + path + "\": " + image.message);
  }
}

}  // namespace kv
