// Pictures of form texts as the widgets draw them: icons with their
// transparency, metafiles drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "base/error.h"
#include "platform/forms/design_picture.h"

namespace kv {
namespace {

class Bytes {
 public:
  Bytes& U16(uint16_t v) { return Put(&v, 2); }
  Bytes& I16(int16_t v) { return Put(&v, 2); }
  Bytes& U32(uint32_t v) { return Put(&v, 4); }
  Bytes& I32(int32_t v) { return Put(&v, 4); }
  std::vector<uint8_t> data;

 private:
  Bytes& Put(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
};

FormProperty PictureProperty(std::vector<uint8_t> bytes) {
  FormProperty p{"Picture.Data", {}, 1};
  p.value.kind = FormValue::Kind::Binary;
  p.value.bytes = std::move(bytes);
  return p;
}

// 100 x 50 units at 96 units per inch: a blue brush fills the whole box, a
// red ellipse sits in its right half.
std::vector<uint8_t> Wmf() {
  Bytes records;
  records.U32(7).U16(0x02FC).U16(0).U32(0x00FF0000).U16(0);  // blue brush -> slot 0
  records.U32(4).U16(0x012D).U16(0);                          // select it
  records.U32(8).U16(0x02FA).U16(5).I16(0).I16(0).U32(0);     // null pen -> slot 1
  records.U32(4).U16(0x012D).U16(1);
  records.U32(7).U16(0x041B).I16(50).I16(100).I16(0).I16(0);  // rectangle l 0 t 0 r 100 b 50
  records.U32(7).U16(0x02FC).U16(0).U32(0x000000FF).U16(0);   // red brush -> slot 2
  records.U32(4).U16(0x012D).U16(2);
  records.U32(7).U16(0x0418).I16(45).I16(95).I16(5).I16(55);  // ellipse 55,5 - 95,45
  records.U32(3).U16(0);                                      // end
  Bytes file;
  file.U32(0x9AC6CDD7u).U16(0).I16(0).I16(0).I16(100).I16(50).U16(96).U32(0);
  uint16_t checksum = 0;
  for (size_t i = 0; i < 20; i += 2) checksum ^= static_cast<uint16_t>(file.data[i] | (file.data[i + 1] << 8));
  file.U16(checksum);
  const auto words = static_cast<uint32_t>(9 + records.data.size() / 2);
  file.U16(1).U16(9).U16(0x0300).U32(words).U16(3).U32(8).U16(0);  // largest record: 8 words
  file.data.insert(file.data.end(), records.data.begin(), records.data.end());
  return file.data;
}

std::vector<uint8_t> Emf() {
  Bytes records;
  records.U32(39).U32(24).U32(1).U32(0).U32(0x0000FF00).U32(0);  // green brush -> handle 1
  records.U32(37).U32(12).U32(1);                                // select it
  records.U32(37).U32(12).U32(0x80000008u);                      // stock null pen
  records.U32(43).U32(24).I32(0).I32(0).I32(80).I32(40);         // rectangle
  records.U32(14).U32(20).U32(0).U32(16).U32(20);                // end
  Bytes header;
  const uint32_t total = 88 + static_cast<uint32_t>(records.data.size());
  header.U32(1).U32(88).I32(0).I32(0).I32(79).I32(39);         // bounds
  header.I32(0).I32(0).I32(2116).I32(1058);                    // frame, 0.01 mm (80 x 40 at 96 dpi)
  header.U32(0x464D4520).U32(0x10000).U32(total).U32(6).U16(2).U16(0);
  header.U32(0).U32(0).U32(0).I32(1024).I32(768).I32(271).I32(203);
  header.data.insert(header.data.end(), records.data.begin(), records.data.end());
  return header.data;
}

// A 4 x 4 32-bit icon: the left half opaque red, the right half transparent.
std::vector<uint8_t> Icon() {
  Bytes file;
  file.U16(0).U16(1).U16(1);
  const uint32_t image_size = 40 + 4 * 4 * 4 + 4 * 4;
  file.data.insert(file.data.end(), {4, 4, 0, 0});
  file.U16(1).U16(32).U32(image_size).U32(22);
  file.U32(40).I32(4).I32(8).U16(1).U16(32).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) file.U32(x < 2 ? 0xFFFF0000u : 0x00000000u);
  }
  for (int y = 0; y < 4; ++y) file.U32(0);  // AND mask rows (32-bit aligned): all drawn
  return file.data;
}

TEST(DesignPicture, IconsKeepTheirTransparencyBitmapsLoseTheirCornerColour) {
  PictureBudget budget = WindowPictureBudget();
  const DesignPicture icon = DecodePictureProperty(PictureProperty(Icon()), budget);
  ASSERT_EQ(icon.image.size(), QSize(4, 4));
  EXPECT_FALSE(icon.bitmap);
  EXPECT_EQ(qAlpha(icon.image.pixel(0, 0)), 255);
  EXPECT_EQ(icon.image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(qAlpha(icon.image.pixel(3, 0)), 0);
  EXPECT_EQ(WithTransparency(icon), icon.image);

  DesignPicture bitmap;
  bitmap.bitmap = true;
  bitmap.image = QImage(3, 2, QImage::Format_ARGB32_Premultiplied);
  bitmap.image.fill(QColor(0, 0, 255));
  bitmap.image.setPixel(0, 1, qRgb(255, 0, 255));
  bitmap.image.setPixel(2, 0, qRgb(255, 0, 255));
  const QImage shown = WithTransparency(bitmap);
  EXPECT_EQ(qAlpha(shown.pixel(0, 1)), 0);
  EXPECT_EQ(qAlpha(shown.pixel(2, 0)), 0);
  EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 255);
}

// A window's pictures share one budget: what no longer fits is left out
// (named on stderr), the window still opens.
TEST(DesignPicture, PicturesPastTheWindowsBudgetAreLeftOut) {
  PictureBudget budget(40);
  const FormProperty icon = PictureProperty(Icon());  // 4 x 4
  EXPECT_FALSE(DecodePictureProperty(icon, budget).image.isNull());
  EXPECT_FALSE(DecodePictureProperty(icon, budget).image.isNull());
  EXPECT_EQ(budget.Left(), 8);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(DecodePictureProperty(icon, budget).image.isNull());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("left out"), std::string::npos);
  EXPECT_EQ(budget.Left(), 8);
}

TEST(MetafilePicture, WindowsMetafileDrawsItsShapes) {
  PictureBudget budget = WindowPictureBudget();
  const DesignPicture picture = DecodePictureProperty(PictureProperty(Wmf()), budget);
  ASSERT_FALSE(picture.image.isNull());
  ASSERT_EQ(picture.image.size(), QSize(100, 50));
  EXPECT_EQ(picture.image.pixel(10, 25) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(picture.image.pixel(75, 25) & 0xFFFFFF, 0xFF0000u);
  EXPECT_FALSE(picture.bitmap);
}

// Drawn at another size a metafile is drawn at that size, and the window's
// budget counts those pixels, not its header's.
TEST(MetafilePicture, DrawnSizeOverTheHeadersSize) {
  PictureBudget budget = WindowPictureBudget();
  const int64_t before = budget.Left();
  const DesignPicture picture = DecodePictureProperty(PictureProperty(Wmf()), budget, PictureSize{300, 40});
  ASSERT_EQ(picture.image.size(), QSize(300, 40));
  EXPECT_EQ(picture.image.pixel(30, 20) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(picture.image.pixel(225, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(before - budget.Left(), 300 * 40);
}

TEST(MetafilePicture, EnhancedMetafileDrawsItsShapes) {
  PictureBudget budget = WindowPictureBudget();
  const DesignPicture picture = DecodePictureProperty(PictureProperty(Emf()), budget);
  ASSERT_FALSE(picture.image.isNull());
  EXPECT_EQ(picture.image.pixel(picture.image.width() / 2, picture.image.height() / 2) & 0xFFFFFF, 0x00FF00u);
}

TEST(MetafilePicture, RecordsRunningPastTheFileAreAnError) {
  PictureBudget budget = WindowPictureBudget();
  std::vector<uint8_t> wmf = Wmf();
  wmf.resize(wmf.size() - 10);  // the ellipse record cut short, no end record
  EXPECT_THROW(DecodePictureProperty(PictureProperty(wmf), budget), Error);
  std::vector<uint8_t> emf = Emf();
  const uint32_t huge = 0x7FFFFFF0u;
  std::memcpy(emf.data() + 88 + 4, &huge, 4);
  EXPECT_THROW(DecodePictureProperty(PictureProperty(emf), budget), Error);
}

}  // namespace
}  // namespace kv
