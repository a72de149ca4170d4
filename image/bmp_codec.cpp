/*
 * Decodes Windows bitmap data held in memory into a Bitmap32, and encodes a Bitmap32 as a 32-bit
 * bitmap file. DecodeBmp checks the 14-byte file header and passes the header that follows to
 * Reader::Decode. DecodeDib starts Reader::Decode at offset 0, with a pixel offset and height
 * given by the caller. Decode stores size, depth, orientation, masks and palette in the Reader's
 * fields and checks every offset against the buffer. It then calls DecodeRows for stored rows or
 * DecodeRle for run-length data; both write through OutRow, which flips bottom-up rows. EncodeBmp
 * writes the headers and bottom-up pixels, and SaveBmp writes those bytes to a file.
 */
#include "image/bmp_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "image/little_endian.h"
#include "image/picture_limits.h"

namespace kv {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw Error("Bitmap: " + what); }

// Values of the header's compression field. Code 6 is handled like 3, except that it skips a
// fourth mask stored after a 40-byte header.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (mask == 0) return;
    // The shift moves the mask's lowest set bit to bit 0, and max is the largest value its bit
    // count can hold. For example, mask 0x03E0 gives shift 5 and max 31.
    shift = std::countr_zero(mask);
    max = (uint64_t{1} << std::popcount(mask)) - 1;
  }
  uint32_t Get(uint32_t pixel) const {
    if (mask == 0) return 0;
    // The clamp keeps v within 0..max, which it could exceed if the mask's bits have gaps.
    const uint64_t v = std::min<uint64_t>((pixel & mask) >> shift, max);
    // This rounds to the nearest value. For max 31 and v 16: (16*255+15)/31 = 4095/31 = 132.
    return static_cast<uint32_t>((v * 255 + max / 2) / max);
  }
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  Bitmap32 DecodeFile() {
    // 26 bytes is the 14-byte file header plus the smallest (12-byte) bitmap header. Offset 10
    // holds the pixel-data offset, counted from the start of the file.
    if (size_ < 14 + 12 || data_[0] != 'B' || data_[1] != 'M') Fail("not a bitmap file");
    return Decode(14, ReadLe32(data_ + 10), 0);
  }

  // The header at `headerAt`, the pixels at `pixelOffset`; a `height` other
  // than 0 replaces the stored one.
  Bitmap32 Decode(size_t headerAt, size_t pixelOffset, int32_t height) {
    const uint8_t* h = data_ + headerAt;
    // When fewer than 4 bytes remain, the size reads as 0 and the next check rejects it.
    const uint32_t headerSize = size_ - headerAt >= 4 ? ReadLe32(h) : 0;
    if (headerSize < 12 || headerSize > size_ - headerAt) Fail("damaged header");
    uint32_t compression = kRgb;
    uint32_t colorsUsed = 0;
    size_t paletteEntry = 4;
    // A 12-byte core header stores an unsigned 16-bit width and a signed 16-bit height. It has no
    // compression or colour count, and its palette entries take 3 bytes.
    if (headerSize == 12) {
      width_ = static_cast<int32_t>(ReadLe16(h + 4));
      height_ = ReadLeS16(h + 6);
      bpp_ = ReadLe16(h + 10);
      paletteEntry = 3;
    } else {
      // Header sizes between 12 and 40 are rejected. Any header of 40 bytes or more is read
      // through its first 40-byte layout.
      if (headerSize < 40) Fail("unsupported header size " + std::to_string(headerSize));
      width_ = ReadLeS32(h + 4);
      height_ = ReadLeS32(h + 8);
      bpp_ = ReadLe16(h + 14);
      compression = ReadLe32(h + 16);
      colorsUsed = ReadLe32(h + 32);
    }
    // The override comes from DecodeDib. For example, the icon decoder passes half the stored
    // height so the mask rows after the colour rows are not read as pixels.
    if (height != 0) height_ = height;
    // `after` marks the first byte past the header, and further below, past any masks. The palette
    // starts there.
    size_t after = headerAt + headerSize;
    // INT32_MIN is rejected because negating it for a top-down picture would overflow.
    if (width_ <= 0 || height_ == 0 || height_ == INT32_MIN) Fail("bad size");
    // A negative height marks rows stored top to bottom. From here on, height_ holds the
    // magnitude.
    topDown_ = height_ < 0;
    height_ = topDown_ ? -height_ : height_;
    // The 64-bit product cannot overflow for two positive 32-bit values.
    if (static_cast<int64_t>(width_) * height_ > kMaxPicturePixels) Fail("picture too large");

    // Bit fields: inside a V2+ header, or three (four) masks after a 40-byte header.
    if (compression == kBitFields || compression == kAlphaBitFields) {
      if (bpp_ != 16 && bpp_ != 32) Fail("bit fields need 16 or 32 bits per pixel");
      // A header of 52 bytes or more holds the red, green and blue masks at offsets 40, 44 and 48.
      // Otherwise the masks follow a 40-byte header.
      if (headerSize >= 52) {
        masks_ = {ReadLe32(h + 40), ReadLe32(h + 44), ReadLe32(h + 48)};
      } else {
        if (size_ < after + 12) Fail("bit field masks cut short");
        masks_ = {ReadLe32(data_ + after), ReadLe32(data_ + after + 4), ReadLe32(data_ + after + 8)};
        after += compression == kAlphaBitFields ? 16 : 12;
      }
    } else if (bpp_ == 16) {
      // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 with the top byte
      // ignored.
      masks_ = {0x7C00, 0x03E0, 0x001F};
    } else if (bpp_ == 32) {
      masks_ = {0x00FF0000, 0x0000FF00, 0x000000FF};
    }

    if (bpp_ <= 8) {
      if (bpp_ != 1 && bpp_ != 4 && bpp_ != 8) Fail("unsupported bit depth " + std::to_string(bpp_));
      // A colour count of 0, or one above 2^bpp, means the full table (for example 256 entries at
      // 8 bits).
      size_t entries = colorsUsed == 0 || colorsUsed > (1u << bpp_) ? (1u << bpp_) : colorsUsed;
      // Take what the file holds of the palette, up to the pixel data.
      size_t room = pixelOffset > after && pixelOffset <= size_
                        ? (pixelOffset - after) / paletteEntry
                        : (size_ - std::min(size_, after)) / paletteEntry;
      // `room` limits the table to the bytes between header and pixels when the pixel offset lies
      // in that range. Otherwise it limits the table to what remains of the buffer, so the loop
      // stays inside the data.
      entries = std::min(entries, room);
      // The table always has 2^bpp slots, with opaque black beyond the entries read, so any index
      // a pixel can hold is a valid subscript.
      palette_.assign(1u << bpp_, 0xFF000000u);
      for (size_t i = 0; i < entries; ++i) {
        const uint8_t* e = data_ + after + i * paletteEntry;
        // Entries are stored blue, green, red (then an unused byte in 4-byte entries) and are
        // packed into opaque 0xFFRRGGBB.
        palette_[i] = 0xFF000000u | (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
      }
    } else if (bpp_ != 16 && bpp_ != 24 && bpp_ != 32) {
      Fail("unsupported bit depth " + std::to_string(bpp_));
    }
    // The pixels must start inside the buffer and after the header, masks and palette.
    if (pixelOffset >= size_ || pixelOffset < after) Fail("bad pixel data offset");
    const uint8_t* pixels = data_ + pixelOffset;
    const size_t available = size_ - pixelOffset;
    // Uncompressed rows must all be there before the picture is allocated: a
    // small file cannot make the decoder take memory for a size it only claims.
    const bool uncompressed =
        compression == kRgb || compression == kBitFields || compression == kAlphaBitFields;
    // Example: width 10 at 24 bits gives RowBytes (240+31)/32*4 = 32 bytes, so 100 rows need 3200
    // bytes.
    if (uncompressed && RowBytes() * static_cast<uint64_t>(height_) > available) {
      Fail("pixel data cut short: " + std::to_string(width_) + " x " + std::to_string(height_) + " at " +
           std::to_string(bpp_) + " bits need " +
           std::to_string(RowBytes() * static_cast<uint64_t>(height_)) + " bytes, the file holds " +
           std::to_string(available));
    }

    // Pixels that RLE data skips keep this fill: palette entry 0 for indexed pictures, opaque
    // black otherwise.
    Bitmap32 out(width_, height_, bpp_ <= 8 ? palette_[0] : 0xFF000000u);
    switch (compression) {
      case kRgb:
      case kBitFields:
      case kAlphaBitFields:
        if (compression != kRgb && bpp_ <= 8) Fail("bit fields need 16 or 32 bits per pixel");
        DecodeRows(pixels, available, out);
        break;
      case kRle8:
        if (bpp_ != 8) Fail("RLE8 needs 8 bits per pixel");
        DecodeRle(pixels, available, out, false);
        break;
      case kRle4:
        if (bpp_ != 4) Fail("RLE4 needs 4 bits per pixel");
        DecodeRle(pixels, available, out, true);
        break;
      default:
        Fail("unsupported compression " + std::to_string(compression));
    }
    return out;
  }

 private:
  uint32_t* OutRow(Bitmap32& out, int32_t fileRow) const {
    // Maps a row in file order to a picture row. In a bottom-up file of height 4, file row 0 is
    // picture row 3.
    return out.Row(topDown_ ? fileRow : height_ - 1 - fileRow);
  }

  // Bytes of one stored row, padded to 32 bits.
  uint64_t RowBytes() const { return ((static_cast<uint64_t>(width_) * bpp_ + 31) / 32) * 4; }

  // Reads each stored row at a stride of RowBytes. Indexed depths look up the palette, 24-bit
  // pixels copy their B, G, R bytes, and 16/32-bit pixels split their little-endian value with the
  // three Channel masks.
  void DecodeRows(const uint8_t* pixels, size_t available, Bitmap32& out) const {
    const auto stride = static_cast<size_t>(RowBytes());
    if (stride * static_cast<size_t>(height_) > available) Fail("pixel data cut short");
    const Channel red(masks_[0]), green(masks_[1]), blue(masks_[2]);
    for (int32_t y = 0; y < height_; ++y) {
      const uint8_t* src = pixels + stride * static_cast<size_t>(y);
      uint32_t* dst = OutRow(out, y);
      for (int32_t x = 0; x < width_; ++x) {
        switch (bpp_) {
          case 1:
            // 1-bit pixels take the most significant bit first. For x = 10 this reads byte 1, bit
            // 7-2 = 5.
            dst[x] = palette_[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
          case 4:
            // For 4-bit pixels, an even x takes the high nibble and an odd x the low one.
            dst[x] = palette_[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            break;
          case 8:
            dst[x] = palette_[src[x]];
            break;
          case 24: {
            const uint8_t* p = src + x * 3;
            dst[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            break;
          }
          default: {
            const uint32_t v = bpp_ == 16 ? ReadLe16(src + x * 2) : ReadLe32(src + x * 4);
            // Each channel is scaled to 0..255, and the result is made opaque.
            dst[x] = 0xFF000000u | (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
          }
        }
      }
    }
  }

  // Walks two-byte commands. A nonzero count repeats `value` (for RLE4, alternating its high and
  // low nibbles); a zero count makes `value` an escape. The loop ends when y passes the last row
  // or on an end-of-bitmap escape, and throws if the data runs out first.
  void DecodeRle(const uint8_t* p, size_t n, Bitmap32& out, bool four) const {
    size_t i = 0;
    int32_t x = 0;
    int32_t y = 0;  // file row, from the bottom unless top-down
    auto put = [&](uint32_t index) {
      // Pixels from runs that overshoot a row, or from a delta that moves past the picture, are
      // counted in x but not written.
      if (x < width_ && y < height_) OutRow(out, y)[x] = palette_[index];
      ++x;
    };
    while (y < height_) {
      if (i + 2 > n) Fail("RLE data cut short");
      const uint8_t count = p[i];
      const uint8_t value = p[i + 1];
      i += 2;
      if (count > 0) {
        // RLE4 example: count 5 with value 0x12 gives indices 1, 2, 1, 2, 1.
        for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 15 : value >> 4) : value);
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of bitmap
        return;
      } else if (value == 2) {  // delta
        if (i + 2 > n) Fail("RLE data cut short");
        // A delta advances x and y (in file row order) by the next two unsigned bytes.
        x += p[i];
        y += p[i + 1];
        i += 2;
      } else {  // absolute run of `value` pixels, padded to 16 bits
        // RLE4 packs two indices per byte, so 5 pixels take 3 bytes.
        const size_t bytes = four ? (value + 1u) / 2 : value;
        if (i + bytes > n) Fail("RLE data cut short");
        for (int k = 0; k < value; ++k) {
          put(four ? ((k & 1) ? p[i + k / 2] & 15 : p[i + k / 2] >> 4) : p[i + k]);
        }
        // Example: a 3-byte run advances i by 4, and a 4-byte run also by 4.
        i += (bytes + 1) & ~size_t{1};
      }
    }
  }

  // The caller's buffer. The Reader does not own it, and every read is checked against size_.
  const uint8_t* data_;
  size_t size_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t bpp_ = 0;
  // Set by Decode and read by OutRow.
  bool topDown_ = false;
  // The red, green and blue masks. They stay zero for depths that do not use them.
  std::array<uint32_t, 3> masks_{};
  // Empty for depths above 8.
  std::vector<uint32_t> palette_;
};

// Little-endian writers, low byte first.
void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v & 0xFFFF);
  PutU16(p + 2, v >> 16);
}

}  // namespace

Bitmap32 DecodeBmp(const uint8_t* data, size_t size) { return Reader(data, size).DecodeFile(); }

// pixel_offset is counted from `data`, where the bitmap header itself begins.
Bitmap32 DecodeDib(const uint8_t* data, size_t size, size_t pixel_offset, int32_t height) {
  return Reader(data, size).Decode(0, pixel_offset, height);
}

std::vector<uint8_t> EncodeBmp(const Bitmap32& picture) {
  if (picture.Empty()) Fail("empty picture");
  // A 14-byte file header plus a 40-byte header, with no palette or masks, so the pixels start at
  // byte 54.
  constexpr size_t kHeaders = 14 + 40;
  const size_t pixelBytes = picture.ByteSize();
  std::vector<uint8_t> out(kHeaders + pixelBytes, 0);
  uint8_t* h = out.data();
  h[0] = 'B';
  h[1] = 'M';
  // Bytes not set below stay zero, which gives compression 0 (uncompressed) and a colour count of
  // 0.
  PutU32(h + 2, static_cast<uint32_t>(out.size()));
  PutU32(h + 10, kHeaders);
  PutU32(h + 14, 40);
  PutU32(h + 18, static_cast<uint32_t>(picture.Width()));
  PutU32(h + 22, static_cast<uint32_t>(picture.Height()));  // bottom-up
  PutU16(h + 26, 1);
  PutU16(h + 28, 32);
  PutU32(h + 34, static_cast<uint32_t>(pixelBytes));
  PutU32(h + 38, 2835);  // 72 dpi
  PutU32(h + 42, 2835);
  uint8_t* dst = out.data() + kHeaders;
  // Writes the last picture row first, to match the positive height. Each row takes exactly
  // width*4 bytes, so no padding is needed.
  for (int32_t y = picture.Height() - 1; y >= 0; --y) {
    const uint32_t* row = picture.Row(y);
    for (int32_t x = 0; x < picture.Width(); ++x, dst += 4) {
      // The unused high byte is written opaque for readers that honour it.
      PutU32(dst, row[x] | 0xFF000000u);
    }
  }
  return out;
}

void SaveBmp(const Bitmap32& picture, const std::string& path) {
  const std::vector<uint8_t> bytes = EncodeBmp(picture);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw Error("Cannot create file \"" + path + "\"");
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose runs even after a short write, so the handle is released. Checking its result catches
  // buffered data that only fails to reach the file on closing.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw Error("Cannot write file \"" + path + "\"");
}

}  // namespace kv
