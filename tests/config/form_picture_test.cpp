/*
 * Checks that ProbeFormPicture and DecodeFormPicture tell a form picture's format from its bytes
 * and read its size and pixels. Helpers build small BMP, icon, WMF and EMF files in code, and the
 * fixture's PictureValue wraps each one as a property value under a graphic class name. Each test
 * runs those values through probe and decode. It checks the format, class, size and pixels, and
 * for damaged input the text of the Error thrown.
 */
#include "config/form_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "tests/config/picture_fixture.h"

namespace kv {
namespace {

using testing::AppendLe16;
using testing::AppendLe32;
using testing::Bytes;
using testing::PictureValue;

// A 1x1 GIF whose one pixel is palette entry 0 (red).
const Bytes kGif = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,   0,
                    0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};

// A 2x1 GIF: red, then palette entry 1 marked transparent.
const Bytes kTransparentGif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0,
                               0x21, 0xF9, 4, 1, 0, 0, 1, 0, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,
                               2, 2, 0x44, 0x0A, 0, 0x3B};

// An 8-bit top-down bitmap file with a 4-colour palette.
Bytes Bmp8TopDown(int32_t width, int32_t height, const std::vector<uint8_t>& indices) {
  // Rows of 8-bit indices are padded to a multiple of four bytes: width 3 gives stride 4, one zero
  // byte of padding per row.
  const uint32_t stride = (static_cast<uint32_t>(width) + 3) & ~3u;
  Bytes out = {'B', 'M'};
  // The file size counts the 14-byte file header, the 40-byte info header, the 16-byte palette of
  // four 32-bit entries and the padded rows. For 3 x 2 that is 70 + 8 = 78.
  AppendLe32(out, 14 + 40 + 16 + stride * static_cast<uint32_t>(height));
  AppendLe32(out, 0);
  AppendLe32(out, 14 + 40 + 16);
  AppendLe32(out, 40);
  AppendLe32(out, static_cast<uint32_t>(width));
  // A negative height stores rows top to bottom, so row y = 0 of indices is the top row.
  AppendLe32(out, static_cast<uint32_t>(-height));
  AppendLe16(out, 1);
  AppendLe16(out, 8);
  for (int i = 0; i < 6; ++i) AppendLe32(out, i == 4 ? 4 : 0);  // compression .. colours used
  // Each entry goes out little-endian as blue, green, red, zero. So index 1 reads as red, 2 as
  // green and 3 as blue.
  for (const uint32_t c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) AppendLe32(out, c);
  for (int32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < stride; ++x) {
      out.push_back(x < static_cast<uint32_t>(width) ? indices[static_cast<size_t>(y * width) + x] : 0);
    }
  }
  return out;
}

// An icon image: 40-byte header (stored height doubled), colour rows bottom-up,
// then the AND mask.
Bytes IconDib(int32_t width, int32_t height, uint16_t depth, const Bytes& colours, const Bytes& mask) {
  Bytes out;
  AppendLe32(out, 40);
  AppendLe32(out, static_cast<uint32_t>(width));
  AppendLe32(out, static_cast<uint32_t>(2 * height));
  AppendLe16(out, 1);
  AppendLe16(out, depth);
  for (int i = 0; i < 6; ++i) AppendLe32(out, 0);
  out.insert(out.end(), colours.begin(), colours.end());
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

// Lays out a 6-byte head with the image count, one 16-byte entry per image, then the images back
// to back. The first offset is just past the entries, 6 + 16 * 2 = 38 for two images, and it grows
// by each image's size.
Bytes IconFile(const std::vector<std::tuple<uint8_t, uint8_t, uint16_t, Bytes>>& images) {
  Bytes out;
  AppendLe16(out, 0);
  AppendLe16(out, 1);
  AppendLe16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const auto& [w, h, depth, data] : images) {
    out.insert(out.end(), {w, h, 0, 0});
    AppendLe16(out, 1);
    AppendLe16(out, depth);
    AppendLe32(out, static_cast<uint32_t>(data.size()));
    AppendLe32(out, offset);
    offset += static_cast<uint32_t>(data.size());
  }
  for (const auto& image : images)
    out.insert(out.end(), std::get<3>(image).begin(), std::get<3>(image).end());
  return out;
}

// A 2x2 32-bit image with alpha, and a 4x2 24-bit image with an AND mask that
// makes its right column pair transparent.
Bytes TwoImageIcon() {
  Bytes alpha_colours;
  for (int i = 0; i < 4; ++i)
    alpha_colours.insert(alpha_colours.end(), {0x10, 0x20, 0x30, static_cast<uint8_t>(i * 80)});
  const Bytes small = IconDib(2, 2, 32, alpha_colours, Bytes(8, 0));
  Bytes colours;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x)
      colours.insert(colours.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0xEE});
  }
  // Each mask row is padded to four bytes. Bits run from the high bit for x = 0, so 0x30 covers x
  // = 2 and 3 in both rows.
  const Bytes mask = {0x30, 0, 0, 0, 0x30, 0, 0, 0};  // bits of x = 2 and 3
  const Bytes large = IconDib(4, 2, 24, colours, mask);
  return IconFile({{2, 2, 32, small}, {4, 2, 24, large}});
}

// The 96 x 48 expected below follows from a box of 1440 x 720 units at 1440 units an inch, one
// inch by half an inch, at 96 pixels an inch.
Bytes PlaceableWmf(int16_t right, int16_t bottom, uint16_t inch) {
  Bytes out;
  AppendLe32(out, 0x9AC6CDD7u);
  AppendLe16(out, 0);
  for (const int16_t v : {int16_t{0}, int16_t{0}, right, bottom}) AppendLe16(out, static_cast<uint16_t>(v));
  AppendLe16(out, inch);
  AppendLe32(out, 0);
  AppendLe16(out, 0);
  for (const uint16_t v : {1, 9, 0x0300, 0, 0, 0, 0, 0, 0}) AppendLe16(out, v);
  AppendLe32(out, 3);  // end record
  AppendLe16(out, 0);
  return out;
}

// With no placeable header, the size has to come from the one record, which stores the height
// before the width. The probe should give 300 x 200.
Bytes StandardWmfWithWindowExtent(int16_t width, int16_t height) {
  Bytes out;
  for (const uint16_t v : {1, 9, 0x0300, 0, 0, 0, 0, 0, 0}) AppendLe16(out, v);
  AppendLe32(out, 5);
  AppendLe16(out, 0x020C);
  AppendLe16(out, static_cast<uint16_t>(height));
  AppendLe16(out, static_cast<uint16_t>(width));
  AppendLe32(out, 3);
  AppendLe16(out, 0);
  return out;
}

// Header record only: frame of 5080 x 2540 hundredths of a millimetre.
Bytes Emf() {
  Bytes out;
  AppendLe32(out, 1);
  AppendLe32(out, 88);
  // The frame's 5080 x 2540 hundredths of a millimetre are two inches by one, hence 192 x 96 at 96
  // pixels an inch.
  for (const int32_t v : {0, 0, 191, 95, 0, 0, 5080, 2540}) AppendLe32(out, static_cast<uint32_t>(v));
  AppendLe32(out, 0x464D4520u);
  AppendLe32(out, 0x10000);
  AppendLe32(out, 88);
  while (out.size() < 88) out.push_back(0);
  return out;
}

TEST(FormPictureTest, TellsEachFormatBySignature) {
  const Bitmap32 pattern = testing::Pattern(7, 5);
  struct Case {
    const char* what;
    Bytes value;
    FormPictureFormat format;
    const char* graphic_class;
    int32_t width, height;
  };
  // The JPEG-under-TBitmap case shows that the format comes from the bytes' signature.
  // graphicClass keeps whatever class the value named, and it is empty for a bare glyph.
  const Case cases[] = {
      {"TBitmap", PictureValue("TBitmap", testing::BmpFile(pattern)), FormPictureFormat::Bmp, "TBitmap", 7,
       5},
      {"bare glyph", PictureValue("", testing::BmpFile(pattern)), FormPictureFormat::Bmp, "", 7, 5},
      {"TJPEGImage", PictureValue("TJPEGImage", testing::JpegFile(pattern)), FormPictureFormat::Jpeg,
       "TJPEGImage", 7, 5},
      {"JPEG under a bitmap's class", PictureValue("TBitmap", testing::JpegFile(pattern)),
       FormPictureFormat::Jpeg, "TBitmap", 7, 5},
      {"GIF without a size", PictureValue("TGIFImage", kGif, false), FormPictureFormat::Gif, "TGIFImage", 1,
       1},
      {"icon", PictureValue("TIcon", TwoImageIcon(), false), FormPictureFormat::Ico, "TIcon", 4, 2},
      {"placeable WMF", PictureValue("TMetafile", PlaceableWmf(1440, 720, 1440)), FormPictureFormat::Wmf,
       "TMetafile", 96, 48},
      {"WMF window extent", PictureValue("TMetafile", StandardWmfWithWindowExtent(300, 200)),
       FormPictureFormat::Wmf, "TMetafile", 300, 200},
      {"EMF", PictureValue("TMetafile", Emf()), FormPictureFormat::Emf, "TMetafile", 192, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FormPictureInfo info = ProbeFormPicture(c.value);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.graphicClass, c.graphic_class);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.IsBitmap(), c.format == FormPictureFormat::Bmp);
    const FormPicture picture = DecodeFormPicture(c.value);
    // Metafiles are probed for size but decode to no pixels. Every other format must decode to
    // exactly the probed size.
    if (c.format == FormPictureFormat::Wmf || c.format == FormPictureFormat::Emf) {
      EXPECT_TRUE(picture.pixels.Empty());
    } else {
      EXPECT_EQ(picture.pixels.Width(), c.width);
      EXPECT_EQ(picture.pixels.Height(), c.height);
    }
  }
}

TEST(FormPictureTest, DecodesBitmapsAndIconsPixelForPixel) {
  const Bitmap32 pattern = testing::Pattern(7, 5);
  EXPECT_EQ(DecodeFormPicture(PictureValue("TBitmap", testing::BmpFile(pattern))).pixels, pattern);

  const FormPicture indexed =
      DecodeFormPicture(PictureValue("TBitmap", Bmp8TopDown(3, 2, {0, 1, 2, 3, 2, 1})));
  EXPECT_EQ(indexed.pixels.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(indexed.pixels.Pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(indexed.pixels.Pixel(0, 1), 0xFF0000FFu);

  EXPECT_EQ(DecodeFormPicture(PictureValue("TGIFImage", kGif)).pixels.Pixel(0, 0), 0xFFFF0000u);
  // A form's GIF keeps its transparent pixels.
  const Bitmap32 gif = DecodeFormPicture(PictureValue("TGIFImage", kTransparentGif)).pixels;
  EXPECT_EQ(gif.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(gif.Pixel(1, 0), 0x00000000u);

  // The larger image of the icon; its AND mask makes x = 2, 3 transparent.
  const Bitmap32 icon = DecodeFormPicture(PictureValue("TIcon", TwoImageIcon(), false)).pixels;
  ASSERT_EQ(icon.Width(), 4);
  // File row 0 at x = 0 has blue 0 and green 0. Stored bottom-up, it comes out at y = 1 as
  // 0xFFEE0000.
  EXPECT_EQ(icon.Pixel(0, 1), 0xFFEE0000u);  // bottom row: y = 0 in the file
  EXPECT_EQ(icon.Pixel(1, 0), 0xFFEE0101u);
  EXPECT_EQ(icon.Pixel(2, 0) >> 24, 0u);
  EXPECT_EQ(icon.Pixel(3, 1) >> 24, 0u);

  // A 4-bit icon: palette between header and pixels, index 1 green.
  Bytes palette_and_rows(16 * 4, 0);
  // Sets the green byte of palette entry 1, and every other entry stays black.
  palette_and_rows[4 + 1] = 0xFF;
  // Each row is one byte of two 4-bit indices, high nibble first, padded to four bytes. The bottom
  // row 0x10 is green then black, and the top row 0x11 is two greens. The mask then hides the
  // black pixel.
  for (const uint8_t row : {0x10, 0x11}) palette_and_rows.insert(palette_and_rows.end(), {row, 0, 0, 0});
  const Bytes mask = {0x40, 0, 0, 0, 0x00, 0, 0, 0};  // bottom row: x = 1 transparent
  const Bitmap32 indexed_icon =
      DecodeFormPicture(
          PictureValue("TIcon", IconFile({{2, 2, 4, IconDib(2, 2, 4, palette_and_rows, mask)}}), false))
          .pixels;
  EXPECT_EQ(indexed_icon.Pixel(0, 1), 0xFF00FF00u);
  EXPECT_EQ(indexed_icon.Pixel(1, 1) >> 24, 0u);
  EXPECT_EQ(indexed_icon.Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(indexed_icon.Pixel(1, 0), 0xFF00FF00u);
}

TEST(FormPictureTest, EmptyPicturesOfAKnownClass) {
  // An empty value, and values that name a class but hold no data, decode to nothing without an
  // error.
  for (const Bytes& value : {Bytes{}, PictureValue("TBitmap", {}), PictureValue("TJPEGImage", {}, false)}) {
    const FormPicture picture = DecodeFormPicture(value);
    EXPECT_EQ(picture.info.fileSize, 0u);
    EXPECT_TRUE(picture.pixels.Empty());
  }
}

TEST(FormPictureTest, DamagedValuesAreErrors) {
  const Bytes bmp = testing::BmpFile(testing::Pattern(4, 4));
  Bytes lying = PictureValue("TBitmap", bmp);
  lying[8] = 0xFF;  // size field beyond the data
  const Bytes cut = PictureValue("TBitmap", Bytes(bmp.begin(), bmp.end() - 10));
  Bytes one_over = PictureValue("TBitmap", bmp);
  one_over.pop_back();  // the size field now one byte larger than the data
  Bytes icon = TwoImageIcon();
  // The second entry starts at byte 22, with its offset field 12 bytes in. Setting the low byte to
  // 0xF0 turns offset 102 into 240, past the end of the 174-byte file.
  icon[6 + 16 + 12] = 0xF0;  // second image's offset beyond the file
  Bytes jpeg = testing::JpegFile(testing::Pattern(16, 16));
  // Cut to 40 bytes, the JPEG keeps its signature but loses the rest, so the error must come from
  // JPEG decoding itself.
  jpeg.resize(40);
  const std::pair<Bytes, const char*> cases[] = {
      {lying, "larger than the data"},
      {one_over, "is larger than the data"},
      {PictureValue("TBitmap", Bytes(100, 0x42)), "unknown picture format"},
      {PictureValue("TPngImage", {0x89, 'P', 'N', 'G'}), "unknown picture format"},
      {PictureValue("TBitmap", Bytes{'B', 'M', 1, 2}), "bitmap header cut short"},
      {PictureValue("TIcon", icon, false), "Icon: image outside the file"},
      {PictureValue("TMetafile", Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0}), "placeable header cut short"},
      {PictureValue("TJPEGImage", jpeg), "JPEG"},
  };
  // Each message is matched as a substring of the Error's text. An exception of any other type
  // fails the test.
  for (const auto& [value, message] : cases) {
    try {
      DecodeFormPicture(value);
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  // Rows missing from an uncompressed bitmap show in its header already.
  EXPECT_THROW(ProbeFormPicture(cut), Error);
}

}  // namespace
}  // namespace kv
