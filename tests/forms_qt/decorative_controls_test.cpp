// Shapes, bevels and panels as drawn on screen.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/forms/designed_form_window.h"
#include "platform/forms/qt_designed_window_factory.h"
#include "tests/forms_qt/forms_fixture.h"

namespace kv {
namespace {

using test::Ident;
using test::Int;
using test::Object;
using test::ScreenPixel;

constexpr uint32_t kShadow = 0xA0A0A0;
constexpr uint32_t kLight = 0xFFFFFF;

TEST(DecorativeControls, ShapesBevelsAndPanelsDrawTheirParts) {
  QtDesignedWindowFactory factory;
  auto window = factory.Create(Object(
      "W", "TfmKVConfigWindow", {Int("ClientWidth", 300), Int("ClientHeight", 120), Ident("Color", "clBlack")},
      {
          Object("Square", "TMyShape",
                 {Int("Left", 10), Int("Top", 10), Int("Width", 40), Int("Height", 20), Ident("Shape", "stSquare"),
                  Ident("Brush.Color", "clYellow"), Ident("Pen.Color", "clRed"), Int("Pen.Width", 2)}),
          Object("Hollow", "TShape",
                 {Int("Left", 60), Int("Top", 10), Int("Width", 30), Int("Height", 30), Ident("Brush.Style", "bsClear"),
                  Ident("Pen.Color", "clLime")}),
          Object("Lowered", "TMyBevel", {Int("Left", 100), Int("Top", 10), Int("Width", 30), Int("Height", 30)}),
          Object("Raised", "TMyBevel", {Int("Left", 140), Int("Top", 10), Int("Width", 30), Int("Height", 30),
                                        Ident("Style", "bsRaised"), Ident("Shape", "bsTopLine")}),
          Object("Plate", "TPanel", {Int("Left", 180), Int("Top", 10), Int("Width", 40), Int("Height", 30),
                                     Ident("BevelInner", "bvLowered"), Ident("Color", "clBlue")}),
      }));
  QDialog& dialog = static_cast<QtDesignedWindow&>(*window).Dialog();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  // A square in a 40 x 20 control: 20 x 20, centred; 2-pixel pen inside.
  EXPECT_EQ(ScreenPixel(&dialog, 30, 20), 0xFFFF00u);
  EXPECT_EQ(ScreenPixel(&dialog, 20, 20), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(&dialog, 12, 20), 0x000000u);  // outside the square
  // A clear brush shows the window through the outline.
  EXPECT_EQ(ScreenPixel(&dialog, 60, 25), 0x00FF00u);
  EXPECT_EQ(ScreenPixel(&dialog, 75, 25), 0x000000u);
  // Lowered box: shadow top-left, light bottom-right.
  EXPECT_EQ(ScreenPixel(&dialog, 100, 20), kShadow);
  EXPECT_EQ(ScreenPixel(&dialog, 115, 10), kShadow);
  EXPECT_EQ(ScreenPixel(&dialog, 129, 20), kLight);
  EXPECT_EQ(ScreenPixel(&dialog, 115, 39), kLight);
  // Raised top line: light over shadow.
  EXPECT_EQ(ScreenPixel(&dialog, 150, 10), kLight);
  EXPECT_EQ(ScreenPixel(&dialog, 150, 11), kShadow);
  EXPECT_EQ(ScreenPixel(&dialog, 150, 20), 0x000000u);
  // Panel: raised outer bevel, lowered inner one, its colour inside.
  EXPECT_EQ(ScreenPixel(&dialog, 180, 20), kLight);
  EXPECT_EQ(ScreenPixel(&dialog, 181, 20), kShadow);
  EXPECT_EQ(ScreenPixel(&dialog, 219, 20), kShadow);
  EXPECT_EQ(ScreenPixel(&dialog, 218, 20), kLight);
  EXPECT_EQ(ScreenPixel(&dialog, 200, 25), 0x0000FFu);
  dialog.hide();
}

}  // namespace
}  // namespace kv
