// Designed windows on a screen of device pixel ratio 2 (run with
// QT_SCALE_FACTOR=2; skipped at other ratios): text and pictures drawn at
// the device's resolution, not 1x drawings blown up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "image/bmp_codec.h"
#include "platform/forms/design_fonts.h"
#include "platform/forms/thumbnail_grid.h"
#include "tests/forms_qt/forms_fixture.h"

namespace kv {
namespace {

QImage DeviceImage(QWidget& widget) {
  QApplication::processEvents();
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool AtDoubleScale() { return qApp->devicePixelRatio() == 2.0; }

// Rows and columns (device pixels) that hold a pixel darker than mid grey.
QRect InkBounds(const QImage& image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST(DeviceScale, DesignFaceGlyphsGrowWithTheScale) {
  if (!AtDoubleScale()) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
  RegisterDesignFonts();
  // Bitmap-only faces drew 1x glyphs at 2x advances: wide, but no taller.
  for (const char* face : {"MS Sans Serif", "Tahoma"}) {
    SCOPED_TRACE(face);
    FontSpec face_spec;
    face_spec.name = face;
    QLabel label(QStringLiteral("Evening Lake"));
    label.setFont(ToQFont(face_spec));
    label.setStyleSheet(QStringLiteral("background: white; color: black"));
    label.resize(200, 30);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    const QRect ink = InkBounds(DeviceImage(label));
    // "E" to the descender of "g" is about an em: 11 px at 1x.
    EXPECT_GE(ink.height(), 18);
    const int advance = QFontMetrics(label.font()).horizontalAdvance(label.text());
    EXPECT_NEAR(ink.width(), 2 * advance, 8);
  }
}

TEST(DeviceScale, ThumbnailsAreDecodedAtDevicePixels) {
  if (!AtDoubleScale()) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
  test::ScratchFolder folder;
  // A horizontal ramp: at 2x every neighbour pair differs in places; a 1x
  // thumbnail doubled into 2 x 2 blocks never does.
  Bitmap32 ramp(400, 60, 0xFF000000u);
  for (int y = 0; y < ramp.Height(); ++y) {
    for (int x = 0; x < ramp.Width(); ++x) {
      const uint32_t v = static_cast<uint32_t>(x * 255 / (ramp.Width() - 1));
      ramp.SetPixel(x, y, 0xFF000000u | v << 16 | v << 8 | v);
    }
  }
  const std::string file = folder.File("ramp.bmp");
  SaveBmp(ramp, file);
  QWidget host;
  host.resize(370, 270);
  auto* grid = new ThumbnailGrid(&host);
  grid->setGeometry(10, 10, 350, 250);
  grid->SetPictureWidth(200);
  grid->SetPictureHeight(30);
  grid->SetFiles({file});
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const QImage image = DeviceImage(*grid->viewport());
  const CellGeometry g = GeometryOfCell(grid->CellRectOf(0, 0), 200, 30, true);
  const int y = 2 * (g.pictureY + 15);
  int differing_pairs = 0;
  for (int x = 2 * g.pictureX + 4; x + 1 < 2 * (g.pictureX + 200) - 4; x += 2) {
    differing_pairs += image.pixel(x, y) != image.pixel(x + 1, y);
  }
  EXPECT_GT(differing_pairs, 50);
  // The ramp still spans the picture: dark at its left, light at its right.
  EXPECT_LT(qGray(image.pixel(2 * g.pictureX + 2, y)), 40);
  EXPECT_GT(qGray(image.pixel(2 * (g.pictureX + 200) - 3, y)), 215);
}

}  // namespace
}  // namespace kv
