// Designed windows on a screen of device pixel ratio 2 (run with
// QT_SCALE_FACTOR=2; skipped at other ratios): text and pictures drawn at
// the device's resolution, not 1x drawings blown up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "platform/forms/design_fonts.h"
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
    FontSpec spec;
    spec.name = face;
    QLabel label(QStringLiteral("Evening Lake"));
    label.setFont(ToQFont(spec));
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

}  // namespace
}  // namespace kv
