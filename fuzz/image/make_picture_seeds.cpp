// Writes the seed corpus of the picture-file target: small pictures of every
// format the loader takes, each behind its extension byte.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_seed_writer.h"
#include "fuzz/image/picture_file_extensions.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"

namespace {

// Puts the byte that the picture-file target turns back into an extension in front of the file.
// ".dib" is entry 4 and gives byte 4; an unlisted extension gives 0, which is ".bmp".
std::vector<uint8_t> Behind(const char* ext, const std::vector<uint8_t>& file) {
  std::vector<uint8_t> seed{PictureExtensionByte(ext)};
  seed.insert(seed.end(), file.begin(), file.end());
  return seed;
}

// Red grows by 40 per column and blue by 40 per row, for example pixel (4, 2) of the 5 x 3 picture
// is 0xFFA00050.
kv::Bitmap32 Gradient(int32_t w, int32_t h) {
  kv::Bitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 40 << 16 | y * 40));
  return b;
}

// A bitmap file with a palette: 8 bits (RLE8 when `rle`), 4 x 2 pixels.
std::vector<uint8_t> PaletteBmp(bool rle) {
  // The 14-byte file header, the 40-byte info header and a 2-entry palette of 8 bytes come first;
  // the pixel rows are appended after them.
  std::vector<uint8_t> f(14 + 40 + 8, 0);
  // Writes v little-endian, low byte first, as the BMP headers need.
  auto put32 = [&f](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  // The pixel data starts right after the palette, at byte 62.
  put32(10, 14 + 40 + 8);
  put32(14, 40);
  put32(18, 4);
  put32(22, 2);
  f[26] = 1;
  f[28] = 8;
  // Compression 1 is RLE8 and 0 is uncompressed.
  put32(30, rle ? 1 : 0);
  put32(46, 2);
  // Palette entries are stored blue, green, red, reserved, so index 0 is red and index 1 is blue.
  put32(54, 0x00FF0000);
  put32(58, 0x000000FF);
  // The RLE8 codes are a run of four index-1 pixels, end of line, two index-0 pixels, two index-1
  // pixels, then end of bitmap. Uncompressed rows are 4 bytes each, already a multiple of 4, so
  // they need no padding.
  const std::vector<uint8_t> rows =
      rle ? std::vector<uint8_t>{4, 1, 0, 0, 2, 0, 2, 1, 0, 1} : std::vector<uint8_t>{0, 1, 0, 1, 1, 0, 1, 0};
  f.insert(f.end(), rows.begin(), rows.end());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_picture_seeds FOLDER\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const kv::Bitmap32 small = Gradient(5, 3);
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8',  '9',  'a',  2, 0, 1, 0,    0x80, 1, 0,    0xFF, 0,
                                    0,   0,   0,   0xFF, 0x21, 0xF9, 4, 1, 0, 0,    0,    0, 0x2C, 0,    0,
                                    0,   0,   2,   0,    1,    0,    0, 2, 2, 0x44, 0x0A, 0, 0x3B};
  // Because &= does not short-circuit, every seed is still written after a failure.
  bool ok = true;
  ok &= kv::fuzz::WriteSeed(dir, "bmp32", Behind(".bmp", kv::EncodeBmp(small)));
  ok &= kv::fuzz::WriteSeed(dir, "bmp8", Behind(".bmp", PaletteBmp(false)));
  ok &= kv::fuzz::WriteSeed(dir, "rle8", Behind(".dib", PaletteBmp(true)));
  ok &= kv::fuzz::WriteSeed(dir, "gif", Behind(".gif", gif));
  // Only the extension byte, so the loader gets an empty .gif file.
  ok &= kv::fuzz::WriteSeed(dir, "empty-gif", Behind(".gif", {}));
  ok &= kv::fuzz::WriteSeed(dir, "png", Behind(".png", kv::EncodePng(small)));
  // 17 x 9 is not a multiple of the 8 x 8 JPEG block in either direction.
  ok &= kv::fuzz::WriteSeed(dir, "jpg", Behind(".jpg", kv::EncodeJpeg(Gradient(17, 9), 80)));
  // The upper-case ".JPEG" is a separate table entry from ".jpg".
  ok &= kv::fuzz::WriteSeed(dir, "jpeg", Behind(".JPEG", kv::EncodeJpeg(small, 30)));
  return ok ? 0 : 1;
}
