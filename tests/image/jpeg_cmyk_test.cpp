// Four-channel JPEGs: CMYK and YCCK streams, with and without the Adobe
// segment that marks inverted inks, decode to the colours they print as.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "image/jpeg_codec.h"

namespace kv {
namespace {

// c, m, y and k are written to the stream in this order, four bytes per pixel.
struct Ink {
  uint8_t c, m, y, k;
  uint32_t rgb;  // what it prints as
};

// Solid 16 x 16 blocks side by side, one per ink; `inverted` stores 255 - ink.
std::vector<uint8_t> InkPixels(const std::vector<Ink>& inks, bool inverted) {
  // Seven inks give a width of 112 and a buffer of 16 * 112 * 4 = 7168 bytes, in rows from top to
  // bottom.
  const int w = 16 * static_cast<int>(inks.size());
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < w; ++x) {
      const Ink& ink = inks[static_cast<size_t>(x / 16)];
      for (const uint8_t v : {ink.c, ink.m, ink.y, ink.k}) pixels.push_back(inverted ? 255 - v : v);
    }
  }
  return pixels;
}

// Through libjpeg itself: a CMYK stream without colour transform, with or
// without the Adobe segment.
std::vector<uint8_t> CmykJpeg(const std::vector<uint8_t>& pixels, int width, bool adobe) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // jpeg_std_error's default handler exits the process on a libjpeg error, so a failed encode ends
  // the test run rather than returning.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates buffer and sets size when compression finishes. The buffer is copied out and
  // freed with std::free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = 16;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, JCS_CMYK);
  jpeg_set_quality(&cinfo, 95, TRUE);
  // Set after jpeg_set_colorspace, because that call turns the Adobe marker on for CMYK, and this
  // line decides whether it stays.
  cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Each row starts width * 4 bytes after the previous one. const_cast is needed only because
    // JSAMPROW is non-const, and libjpeg reads the row.
    JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t{cinfo.next_scanline} * size_t(width) * 4;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// Through the TurboJPEG wrapper, which writes YCCK with the Adobe segment.
std::vector<uint8_t> YcckJpeg(const std::vector<uint8_t>& pixels, int width) {
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // The pitch is width * 4 bytes, the height is 16 rows, with 4:4:4 sampling and quality 95.
  // EXPECT_EQ records a failure and continues, returning whatever size was produced.
  EXPECT_EQ(tjCompress2(handle, pixels.data(), width, width * 4, 16, TJPF_CMYK, &jpeg, &size, TJSAMP_444, 95, 0),
            0);
  std::vector<uint8_t> out(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

TEST(JpegCmyk, InksDecodeToTheirColours) {
  // rgb is (255 - ink) * (255 - K) / 255 per channel. For {0, 128, 255, 64}: R = 255 - 64 = 191 =
  // 0xBF, G = 127 * 191 / 255 ≈ 95 = 0x5F, and B = 0.
  const std::vector<Ink> inks = {{0, 0, 0, 0, 0xFFFFFF},       {0, 255, 255, 0, 0xFF0000},
                                 {255, 0, 255, 0, 0x00FF00},   {255, 255, 0, 0, 0x0000FF},
                                 {0, 0, 0, 255, 0x000000},     {0, 0, 0, 128, 0x7F7F7F},
                                 {0, 128, 255, 64, 0xBF5F00}};
  const int width = 16 * static_cast<int>(inks.size());
  const struct {
    const char* name;
    std::vector<uint8_t> jpeg;
  } streams[] = {
      {"CMYK, Adobe, inverted", CmykJpeg(InkPixels(inks, true), width, true)},
      {"CMYK, no Adobe segment", CmykJpeg(InkPixels(inks, false), width, false)},
      {"YCCK, Adobe, inverted", YcckJpeg(InkPixels(inks, true), width)},
  };
  for (const auto& stream : streams) {
    // The bitmap starts 3 x 3 and filled with 0x12345678, so a decode that did not resize or write
    // it fails the checks below.
    Bitmap32 out(3, 3, 0x12345678u);
    DecodeJpeg(stream.jpeg, out);
    ASSERT_EQ(out.Width(), width) << stream.name;
    ASSERT_EQ(out.Height(), 16) << stream.name;
    for (size_t i = 0; i < inks.size(); ++i) {
      // Sampling each block's centre at (16i + 8, 8) keeps clear of block edges, where
      // neighbouring inks blur under lossy coding.
      const uint32_t pixel = out.Pixel(static_cast<int32_t>(16 * i + 8), 8);
      EXPECT_EQ(pixel >> 24, 0xFFu) << stream.name;
      for (const int shift : {16, 8, 0}) {
        // The alpha byte must be 0xFF, and each of R, G and B may differ by up to 6 to allow for
        // quality-95 loss.
        EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((inks[i].rgb >> shift) & 0xFF), 6)
            << stream.name << ", ink " << i << ", channel shift " << shift;
      }
    }
  }
}

}  // namespace
}  // namespace kv
