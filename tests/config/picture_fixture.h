#pragma once

// Picture values of form texts, made by code: graphic class names, size
// fields and picture files, and the hex text the designer writes for them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "image/bitmap32.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"

namespace kv::testing {

using Bytes = std::vector<uint8_t>;

inline void AppendLe32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void AppendLe16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Length-prefixed class name (when given), 32-bit size, then the file.
inline Bytes PictureValue(const std::string& graphic_class, const Bytes& file, bool sized = true) {
  std::string head;
  if (!graphic_class.empty()) head = static_cast<char>(graphic_class.size()) + graphic_class;
  if (sized) {
    for (int i = 0; i < 4; ++i) head += static_cast<char>(file.size() >> (8 * i));
  }
  Bytes out(head.begin(), head.end());
  out.resize(head.size() + file.size());
  std::copy(file.begin(), file.end(), out.begin() + static_cast<std::ptrdiff_t>(head.size()));
  return out;
}

// A picture with a distinct colour in every pixel.
inline Bitmap32 Pattern(int32_t width, int32_t height) {
  Bitmap32 picture(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      picture.SetPixel(x, y,
                       0xFF000000u | static_cast<uint32_t>((x * 37) & 0xFF) << 16 |
                           static_cast<uint32_t>((y * 53) & 0xFF) << 8 |
                           static_cast<uint32_t>((x + y) & 0xFF));
    }
  }
  return picture;
}

inline Bytes BmpFile(const Bitmap32& picture) { return EncodeBmp(picture); }
inline Bytes JpegFile(const Bitmap32& picture) { return EncodeJpeg(picture, 90); }

// The value as the designer writes it: "{" and lines of 64 digits, indented.
inline std::string HexValue(const Bytes& bytes, const std::string& indent = "      ") {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "{";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) out += "\r\n" + indent;
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out + "}";
}

}  // namespace kv::testing
