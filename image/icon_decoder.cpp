/*
 * Picks the largest image in an icon or cursor directory and either reads its size or decodes it.
 * LargestImage checks the 6-byte directory header and the 16-byte entries, then returns the chosen
 * image's bytes. A PNG image goes to DecodePng. Otherwise ReadDib parses its bitmap header, and
 * DecodeDib decodes the colour rows at half the stored height. DecodeIcon then applies the 32-bit
 * alpha channel when any pixel uses it; otherwise it applies the 1-bit AND mask after the colour
 * rows, but only when the image holds all of the mask.
 */
#include "image/icon_decoder.h"

#include <cstring>
#include <span>
#include <string>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "image/little_endian.h"
#include "image/png_codec.h"

namespace kv {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw Error("Icon: " + what); }

// A big-endian 32-bit read, used for the PNG header fields.
uint32_t B32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool IsPng(std::span<const uint8_t> image) {
  return image.size() >= 8 && std::memcmp(image.data(), kPngSignature, 8) == 0;
}

// The bytes of the directory's largest image (then the deepest of equal size).
std::span<const uint8_t> LargestImage(std::span<const uint8_t> file) {
  // The directory header is a zero word, then type 1 or 2, then the entry count.
  if (file.size() < 6 || ReadLe16(file.data()) != 0 ||
      (ReadLe16(file.data() + 2) != 1 && ReadLe16(file.data() + 2) != 2)) {
    Fail("not an icon file");
  }
  const size_t count = ReadLe16(file.data() + 4);
  if (count == 0) Fail("no images");
  // Dividing here avoids overflow in 6 + 16*count. For example, 3 entries need 6+16*3 = 54 bytes.
  if ((file.size() - 6) / 16 < count) Fail("directory cut short");
  size_t best = 0;
  uint64_t best_area = 0;
  uint32_t best_depth = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = file.data() + 6 + 16 * i;
    // A width or height byte of 0 stands for 256.
    const uint64_t w = e[0] == 0 ? 256 : e[0];
    const uint64_t h = e[1] == 0 ? 256 : e[1];
    const uint32_t depth = ReadLe16(e + 6);
    // Entry 0 is always taken, so best_area starts from a real entry. Ties in both area and depth
    // keep the earlier entry.
    if (i == 0 || w * h > best_area || (w * h == best_area && depth > best_depth)) {
      best = i;
      best_area = w * h;
      best_depth = depth;
    }
  }
  const uint8_t* e = file.data() + 6 + 16 * best;
  const size_t size = ReadLe32(e + 8);
  const size_t offset = ReadLe32(e + 12);
  // Written this way so that offset + size cannot overflow.
  if (offset > file.size() || size > file.size() - offset) Fail("image outside the file");
  return file.subspan(offset, size);
}

struct Dib {
  uint32_t header_size = 0;
  int32_t width = 0;
  int32_t height = 0;  // of the picture: half the stored height
  uint32_t depth = 0;
  uint32_t compression = 0;
  size_t colors_bytes = 0;  // palette and bit-field masks
};

Dib ReadDib(std::span<const uint8_t> image) {
  Dib dib;
  if (image.size() < 12) Fail("image header cut short");
  dib.header_size = ReadLe32(image.data());
  if (dib.header_size > image.size()) Fail("image header cut short");
  if (dib.header_size == 12) {
    dib.width = static_cast<int32_t>(ReadLe16(image.data() + 4));
    // The stored height covers both the colour rows and the AND mask rows, so it is twice the
    // picture's height.
    dib.height = static_cast<int32_t>(ReadLe16(image.data() + 6)) / 2;
    dib.depth = ReadLe16(image.data() + 10);
    if (dib.depth <= 8) dib.colors_bytes = (size_t{1} << dib.depth) * 3;
  } else if (dib.header_size >= 40) {
    dib.width = static_cast<int32_t>(ReadLe32(image.data() + 4));
    const int32_t stored = static_cast<int32_t>(ReadLe32(image.data() + 8));
    if (stored == INT32_MIN) Fail("bad image size");
    // Only the magnitude is kept: a stored height of -64 gives a height of 32.
    dib.height = (stored < 0 ? -stored : stored) / 2;
    dib.depth = ReadLe16(image.data() + 14);
    dib.compression = ReadLe32(image.data() + 16);
    const uint32_t used = ReadLe32(image.data() + 32);
    if (dib.depth <= 8)
      dib.colors_bytes = (used == 0 || used > (1u << dib.depth) ? (1u << dib.depth) : used) * 4;
    // Bit fields after a 40-byte header take three 4-byte masks.
    if (dib.compression == 3 && dib.header_size == 40) dib.colors_bytes = 12;
  } else {
    Fail("unsupported image header");
  }
  if (dib.width <= 0 || dib.height <= 0) Fail("bad image size");
  if (dib.depth != 1 && dib.depth != 4 && dib.depth != 8 && dib.depth != 16 && dib.depth != 24 &&
      dib.depth != 32) {
    Fail("unsupported bit depth " + std::to_string(dib.depth));
  }
  return dib;
}

}  // namespace

IconSize ReadIconSize(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const std::span<const uint8_t> image = LargestImage(file);
  if (IsPng(image)) {
    if (image.size() < 24) Fail("PNG image cut short");
    // Width and height are the first fields of the IHDR chunk, at offsets 16 and 20 of the PNG.
    return {static_cast<int32_t>(B32(image.data() + 16)), static_cast<int32_t>(B32(image.data() + 20))};
  }
  const Dib dib = ReadDib(image);
  return {dib.width, dib.height};
}

Bitmap32 DecodeIcon(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const std::span<const uint8_t> image = LargestImage(file);
  if (IsPng(image)) return DecodePng(image.data(), image.size());
  const Dib dib = ReadDib(image);
  // The colour rows follow the header and the colour table.
  const size_t xor_offset = dib.header_size + dib.colors_bytes;
  if (xor_offset > image.size()) Fail("palette cut short");

  // The colour part, of half the stored height.
  Bitmap32 out;
  try {
    // The height overrides the stored one so the AND mask is not read as pixels. The pixel offset
    // is relative to the image's own bytes.
    out = DecodeDib(image.data(), image.size(), xor_offset, dib.height);
  } catch (const Error& e) {
    Fail(e.what());
  }

  const size_t w = static_cast<size_t>(dib.width);
  const size_t h = static_cast<size_t>(dib.height);
  // Example: width 20 at 4 bits gives (80+31)/32*4 = 12 bytes per row.
  const size_t xor_stride = (w * dib.depth + 31) / 32 * 4;
  const size_t and_offset = xor_offset + xor_stride * h;
  bool alpha_used = false;
  // Only uncompressed 32-bit images carry alpha, in each pixel's fourth byte. DecodeDib made every
  // pixel opaque, so the alpha is copied from the file here.
  if (dib.depth == 32 && dib.compression == 0) {
    for (size_t y = 0; y < h; ++y) {
      const uint8_t* row = image.data() + xor_offset + xor_stride * y;
      // File row y is picture row h-1-y, as in a bottom-up bitmap.
      uint32_t* dst = out.Row(static_cast<int32_t>(h - 1 - y));
      for (size_t x = 0; x < w; ++x) {
        const uint32_t a = row[4 * x + 3];
        alpha_used = alpha_used || a != 0;
        dst[x] = (dst[x] & 0x00FFFFFFu) | (a << 24);
      }
    }
    // If any alpha byte is nonzero, the alpha channel is the transparency and the AND mask is
    // skipped.
    if (alpha_used) return out;
    // If every alpha byte is zero, the channel is unused, so the pixels are made opaque again and
    // the AND mask decides.
    for (size_t y = 0; y < h; ++y) {
      uint32_t* dst = out.Row(static_cast<int32_t>(y));
      for (size_t x = 0; x < w; ++x) dst[x] |= 0xFF000000u;
    }
  }
  // The AND mask, where the file holds it: set bits are transparent.
  const size_t and_stride = (w + 31) / 32 * 4;
  // The mask is applied only when all h rows fit. For example, width 20 gives an and_stride of 4,
  // so 16 rows need 64 bytes.
  if (and_offset <= image.size() && (image.size() - and_offset) / and_stride >= h) {
    for (size_t y = 0; y < h; ++y) {
      const uint8_t* row = image.data() + and_offset + and_stride * y;
      uint32_t* dst = out.Row(static_cast<int32_t>(h - 1 - y));
      for (size_t x = 0; x < w; ++x) {
        // A set bit clears the alpha and keeps the colour bits.
        if ((row[x >> 3] >> (7 - (x & 7))) & 1) dst[x] &= 0x00FFFFFFu;
      }
    }
  }
  return out;
}

}  // namespace kv
