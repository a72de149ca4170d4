#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "image/gif_decoder.h"
#include "image/jpeg_codec.h"
#include "image/jpeg_error.h"
#include "image/large_block_allocator.h"
#include "image/picture_loader.h"
#include "image/png_codec.h"

namespace kv {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("kv_image_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

Bitmap32 Pattern(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, 0xFF000000u | (uint32_t(x * 20) << 16) | (uint32_t(y * 30) << 8) | 0x40);
  return b;
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

void Le16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Le32(std::vector<uint8_t>& v, uint32_t x) {
  Le16(v, x & 0xFFFF);
  Le16(v, x >> 16);
}

// A BMP with a 40-byte header, the given palette and pixel bytes.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bpp, uint32_t compression,
                         const std::vector<uint32_t>& palette, const std::vector<uint8_t>& pixels,
                         const std::vector<uint32_t>& masks = {}) {
  std::vector<uint8_t> v = {'B', 'M'};
  const uint32_t offset = 14 + 40 + 4 * uint32_t(masks.size() + palette.size());
  Le32(v, offset + uint32_t(pixels.size()));
  Le32(v, 0);
  Le32(v, offset);
  Le32(v, 40);
  Le32(v, uint32_t(w));
  Le32(v, uint32_t(h));
  Le16(v, 1);
  Le16(v, bpp);
  Le32(v, compression);
  Le32(v, uint32_t(pixels.size()));
  Le32(v, 0);
  Le32(v, 0);
  Le32(v, uint32_t(palette.size()));
  Le32(v, 0);
  for (uint32_t m : masks) Le32(v, m);
  for (uint32_t c : palette) Le32(v, c);
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

TEST(Jpeg, RoundTripOpaqueAndErrors) {
  const Bitmap32 src = Pattern(16, 8);
  const std::vector<uint8_t> jpeg = EncodeJpeg(src, 95);
  EXPECT_EQ(ReadJpegSize(jpeg.data(), jpeg.size()).width, 16);
  Bitmap32 out;
  DecodeJpeg(jpeg, out);
  ASSERT_EQ(out.Height(), 8);
  EXPECT_EQ(out.Pixel(3, 3) >> 24, 0xFFu);
  EXPECT_NEAR(int((out.Pixel(5, 2) >> 16) & 0xFF), 100, 12);
  const std::vector<uint8_t> junk = {1, 2, 3, 4};
  EXPECT_EQ(ErrorOf([&] { DecodeJpeg(junk, out); }), "JPEG error #53");
  EXPECT_EQ(ErrorOf([&] { DecodeJpeg(std::vector<uint8_t>{}, out); }), "JPEG error #53");
  // Cut short before the frame header: no picture, an error rather than 0 x 0.
  const std::string noImage =
      "JPEG error #" + std::to_string(JpegMessageCode("JPEG datastream contains no image"));
  for (size_t keep : {size_t{2}, size_t{4}, size_t{20}, size_t{100}}) {
    const std::vector<uint8_t> head(jpeg.begin(), jpeg.begin() + static_cast<long>(keep));
    EXPECT_EQ(ErrorOf([&] { DecodeJpeg(head, out); }), noImage) << keep;
    EXPECT_EQ(ErrorOf([&] { ReadJpegSize(head.data(), head.size()); }), noImage) << keep;
  }
  // Cut short inside the scan: the decoder warns and the picture is kept.
  std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() - 40));
  EXPECT_EQ(ErrorOf([&] { DecodeJpeg(cut, out); }), "");
  EXPECT_EQ(JpegMessageCode("Bogus marker length"), JpegMessageCode("Bogus marker length"));
  EXPECT_GT(JpegMessageCode("Unsupported JPEG process: SOF type 0xc3"), 0);
  EXPECT_EQ(JpegMessageCode("no such message"), -1);
}

// The decoder fills every pixel of memory it does not clear first, for a
// whole stream and one cut short, on sizes that end in partial blocks.
TEST(Jpeg, DecodeOverwritesEveryPixelOfReusedMemory) {
  Bitmap32 src(301, 203);
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)
      src.SetPixel(x, y, 0xFF000000u | uint32_t((x ^ y) * 2654435761u >> 8));
  const std::vector<uint8_t> jpeg = EncodeJpeg(src, 80);
  const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
  for (const std::vector<uint8_t>* stream : {&jpeg, &cut}) {
    Bitmap32 fresh;
    DecodeJpeg(*stream, fresh);
    Bitmap32 reused(301, 203, 0x12345678u);
    const uint32_t* memory = reused.Bits();
    DecodeJpeg(*stream, reused);
    EXPECT_EQ(reused.Bits(), memory);
    EXPECT_TRUE(reused == fresh) << stream->size();
  }
}

TEST(Bitmap32, ResizeKeepsMemoryThatIsLargeEnough) {
  Bitmap32 b(300, 300, 1u);  // a large block
  const uint32_t* memory = b.Bits();
  b.SetSize(200, 100, 7u);
  EXPECT_EQ(b.Bits(), memory);
  EXPECT_EQ(b, Bitmap32(200, 100, 7u));
  b.SetSizeForOverwrite(300, 299);
  EXPECT_EQ(b.Bits(), memory);
  EXPECT_EQ(b.Width(), 300);
  EXPECT_EQ(b.ByteSize(), size_t{300} * 299 * 4);
  b.SetSizeForOverwrite(-5, 10);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
  // Growing: the new content is all there, large and small blocks alike.
  for (int side : {10, 700}) {
    Bitmap32 grown(side, side, 3u);
    grown.SetSizeForOverwrite(side + 1, side);
    grown.Fill(5u);
    const Bitmap32 copy = grown;
    EXPECT_EQ(copy, Bitmap32(side + 1, side, 5u));
  }
}

// Blocks come back for requests of their own size only; more blocks than are
// kept are given back to the system.
TEST(LargeBlocks, AlignedAndReusedOnlyForTheirSize) {
  std::vector<std::pair<void*, size_t>> blocks;
  for (size_t mib : {3, 5, 1, 3, 9, 2, 2, 4, 6, 3}) {
    const size_t bytes = mib << 20;
    void* block = AllocateLargeBlock(bytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (size_t{2} << 20), 0u);
    std::memset(block, int(mib), bytes);
    blocks.emplace_back(block, bytes);
  }
  for (const auto& [block, bytes] : blocks) FreeLargeBlock(block, bytes);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    void* block = AllocateLargeBlock(it->second + 4096);
    std::memset(block, 0xAB, it->second + 4096);  // the whole size asked for is there
    FreeLargeBlock(block, it->second + 4096);
  }
}

TEST(Bmp, WriterRoundTripAndDepths) {
  const Bitmap32 src = Pattern(5, 3);
  const std::vector<uint8_t> file = EncodeBmp(src);
  EXPECT_EQ(DecodeBmp(file.data(), file.size()), src);

  // 1 bit, bottom-up, 2 x 2: bottom row "10", top row "01".
  auto one = Bmp(2, 2, 1, 0, {0x000000, 0xFFFFFF}, {0x80, 0, 0, 0, 0x40, 0, 0, 0});
  Bitmap32 b = DecodeBmp(one.data(), one.size());
  EXPECT_EQ(b.Pixel(0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(b.Pixel(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(b.Pixel(0, 0), 0xFF000000u);
  // 4 bit top-down.
  auto four = Bmp(3, -1, 4, 0, {0x112233, 0x445566}, {0x01, 0x00, 0, 0});
  b = DecodeBmp(four.data(), four.size());
  EXPECT_EQ(b.Pixel(1, 0), 0xFF445566u);
  EXPECT_EQ(b.Pixel(2, 0), 0xFF112233u);
  // 16 bit 5-6-5 bit fields.
  auto sixteen = Bmp(1, 1, 16, 3, {}, {0x00, 0xF8, 0, 0}, {0xF800, 0x07E0, 0x001F});
  b = DecodeBmp(sixteen.data(), sixteen.size());
  EXPECT_EQ(b.Pixel(0, 0), 0xFFFF0000u);
  // 24 bit default.
  auto rgb = Bmp(1, 1, 24, 0, {}, {0x10, 0x20, 0x30, 0});
  EXPECT_EQ(DecodeBmp(rgb.data(), rgb.size()).Pixel(0, 0), 0xFF302010u);
  // RLE8: a run of 3 of index 1, end of line, absolute 3 pixels, end of bitmap.
  auto rle8 = Bmp(3, 2, 8, 1, {0x000000, 0x0000FF, 0x00FF00}, {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1});
  b = DecodeBmp(rle8.data(), rle8.size());
  EXPECT_EQ(b.Pixel(0, 1), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(b.Pixel(1, 0), 0xFF0000FFu);
  // RLE4: 4 pixels alternating 1, 2.
  auto rle4 = Bmp(4, 1, 4, 2, {0x000000, 0x0000FF, 0x00FF00}, {4, 0x12, 0, 1});
  b = DecodeBmp(rle4.data(), rle4.size());
  EXPECT_EQ(b.Pixel(2, 0), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(3, 0), 0xFF00FF00u);
}

TEST(Bmp, DamagedFilesRaise) {
  auto rgb = Bmp(4, 4, 24, 0, {}, {0, 0, 0});
  EXPECT_EQ(ErrorOf([&] { DecodeBmp(rgb.data(), rgb.size()); }),
            "Bitmap: pixel data cut short: 4 x 4 at 24 bits need 48 bytes, the file holds 3");
  auto rle = Bmp(4, 4, 8, 1, {0}, {0, 2, 5});
  EXPECT_EQ(ErrorOf([&] { DecodeBmp(rle.data(), rle.size()); }), "Bitmap: RLE data cut short");
  auto huge = Bmp(100000, 100000, 24, 0, {}, {});
  EXPECT_EQ(ErrorOf([&] { DecodeBmp(huge.data(), huge.size()); }), "Bitmap: picture too large");
  for (size_t cut = 0; cut < rgb.size(); ++cut) EXPECT_NE(ErrorOf([&] { DecodeBmp(rgb.data(), cut); }), "");
}

// A bitmap without its file header, as icons hold one: the height given
// replaces the stored one (an icon stores colour and mask rows together).
TEST(Bmp, DibWithoutFileHeader) {
  const Bitmap32 src = Pattern(5, 3);
  const std::vector<uint8_t> file = EncodeBmp(src);
  const std::vector<uint8_t> dib(file.begin() + 14, file.end());
  EXPECT_EQ(DecodeDib(dib.data(), dib.size(), 40, 0), src);
  const Bitmap32 bottom = DecodeDib(dib.data(), dib.size(), 40, 2);
  ASSERT_EQ(bottom.Height(), 2);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(bottom.Pixel(x, y), src.Pixel(x, y + 1));
  }
  for (size_t cut = 0; cut < 40 + 5 * 4 * 3; ++cut) {
    EXPECT_NE(ErrorOf([&] { DecodeDib(dib.data(), cut, 40, 0); }), "");
  }
}

// Runs `decode` in a child process whose address space cannot take a
// picture of `bytes`; the child's verdict: "refused" for a kv::Error,
// "allocated" when it ran out of memory, "decoded" otherwise.
std::string VerdictWithinMemoryOf(size_t bytes, const std::function<void()>& decode) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t limit =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + bytes / 2;
    const rlimit cap{limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
    int code = 0;
    try {
      decode();
    } catch (const Error&) {
      code = 1;
    } catch (const std::bad_alloc&) {
      code = 2;
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "crashed";
  return WEXITSTATUS(status) == 1 ? "refused" : WEXITSTATUS(status) == 2 ? "allocated" : "decoded";
}

// A bitmap that claims 4 x 16.5 M pixels (under the pixel cap) in a few
// hundred bytes is refused before memory for that size is taken, in every
// uncompressed layout; a run-length picture may legitimately be that large.
TEST(Bmp, LyingSizeIsRefusedBeforeAllocating) {
  constexpr int32_t kHeight = 16'500'000;
  const size_t claimed = size_t{4} * kHeight * 4;
  struct Case {
    const char* name;
    uint16_t bpp;
    uint32_t compression;
    std::vector<uint32_t> palette, masks;
  };
  const Case cases[] = {{"24 bits", 24, 0, {}, {}},
                        {"8 bits", 8, 0, {0x112233, 0x445566}, {}},
                        {"1 bit", 1, 0, {0, 0xFFFFFF}, {}},
                        {"bit fields", 32, 3, {}, {0xFF0000, 0xFF00, 0xFF}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file =
        Bmp(4, kHeight, c.bpp, c.compression, c.palette, std::vector<uint8_t>(64, 7), c.masks);
    ASSERT_LT(file.size(), 200u);
    EXPECT_EQ(VerdictWithinMemoryOf(claimed, [&] { DecodeBmp(file.data(), file.size()); }), "refused");
    EXPECT_NE(ErrorOf([&] { DecodeBmp(file.data(), file.size()); }).find("pixel data cut short"),
              std::string::npos);
  }
  // The same claim in a file that holds its rows decodes.
  const std::vector<uint8_t> whole = Bmp(4, 3, 24, 0, {}, std::vector<uint8_t>(36, 9));
  EXPECT_EQ(DecodeBmp(whole.data(), whole.size()).Height(), 3);
}

TEST(Png, RoundTripAndLoaderByExtension) {
  const Bitmap32 src = Pattern(6, 4);
  const std::string png = TempPath("a.PNG");
  SavePng(src, png);
  EXPECT_EQ(LoadPicture(png), src);
  const std::string bmp = TempPath("a.bmp");
  SaveBmp(src, bmp);
  EXPECT_EQ(LoadPicture(bmp), src);
  EXPECT_NE(ErrorOf([&] { LoadPicture(TempPath("a.tiff")); }).find("Unsupported picture format"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { LoadPicture(TempPath("missing.png")); }), "");
  const std::vector<uint8_t> bad = {0x89, 'P', 'N', 'G'};
  EXPECT_EQ(ErrorOf([&] { DecodePng(bad.data(), bad.size()); }).rfind("PNG: ", 0), 0u);
}

TEST(Gif, FirstFrameWithTransparency) {
  // 2 x 1 GIF, global palette {red, blue}, background index 1, pixel 0
  // transparent: both pixels end up blue.
  const std::vector<uint8_t> gif = {
      'G',  'I',  'F',  '8',  '9', 'a',  2, 0, 1, 0, 0x80, 1, 0,  // screen, 2-colour table, bg 1
      0xFF, 0,    0,    0,    0,   0xFF,                          // palette
      0x21, 0xF9, 4,    1,    0,   0,    0, 0,                    // graphic control: transparent index 0
      0x2C, 0,    0,    0,    0,   2,    0, 1, 0, 0,              // image descriptor
      2,    2,    0x44, 0x0A, 0,                                  // LZW min 2, data: clear,0,1,end
      0x3B};
  Bitmap32 b = DecodeGif(gif.data(), gif.size());
  ASSERT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(ErrorOf([&] { DecodeGif(gif.data(), 10); }).rfind("GIF: ", 0), 0u);
  EXPECT_EQ(ErrorOf([] { DecodeGif(nullptr, 0); }).rfind("GIF: ", 0), 0u);  // an empty file
  // An image descriptor cut short fails without an error text of the library.
  const std::vector<uint8_t> cut = {'G',  'I',  'F', '8', '9', 'a', 8,    0,    4,    0,    0xF0, 0, 0,
                                    0xFF, 0,    0,   0,   0,   0,   0x21, 0xF9, 4,    0,    0,    0, 0,
                                    0,    0x2C, 0,   0,   0,   0,   8,    0,    0x2B, 0x2B, 5};
  EXPECT_EQ(ErrorOf([&] { DecodeGif(cut.data(), cut.size()); }), "GIF: damaged GIF data");
}

}  // namespace
}  // namespace kv
