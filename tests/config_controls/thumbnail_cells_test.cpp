// The thumbnail grid's layout and the pixels of its cells.
#include <gtest/gtest.h>

#include "config/controls/thumbnail_cell_painter.h"
#include "config/controls/thumbnail_layout.h"
#include "render/blend_color.h"

namespace kv {
namespace {

TEST(ThumbnailLayout, ColumnsRowsAndCellItems) {
  const ThumbnailGridSettings defaults;
  const ThumbnailGridLayout five = ComputeThumbnailLayout(defaults, 350, 5);
  EXPECT_EQ(five.columnWidth, 100);
  EXPECT_EQ(five.rowHeight, 80);
  EXPECT_EQ(five.columnCount, 3);
  EXPECT_EQ(five.rowCount, 2);
  // The sixth cell is empty; selecting it stands for the last item.
  EXPECT_EQ(ItemOfCell(2, 1, five.columnCount), 5);
  EXPECT_EQ(SelectedItemOfCell(2, 1, five.columnCount, 5), 4);
  EXPECT_EQ(SelectedItemOfCell(0, 0, 1, 0), 0);

  const ThumbnailGridLayout one_row = ComputeThumbnailLayout({.multiRows = false}, 350, 5);
  EXPECT_EQ(one_row.columnCount, 5);
  EXPECT_EQ(one_row.rowCount, 1);

  EXPECT_EQ(ComputeThumbnailLayout({.showTitle = true}, 350, 5).rowHeight, 110);
  // Narrower than one column: still one column; no files: still one cell.
  EXPECT_EQ(ComputeThumbnailLayout(defaults, 40, 3).columnCount, 1);
  EXPECT_EQ(ComputeThumbnailLayout(defaults, 40, 3).rowCount, 3);
  EXPECT_EQ(ComputeThumbnailLayout(defaults, 350, 0).rowCount, 1);
  EXPECT_EQ(ComputeThumbnailLayout({.multiRows = false}, 350, 0).columnCount, 1);
  EXPECT_EQ(ComputeThumbnailLayout(defaults, 350, 1500).rowCount, 500);
}

TEST(ThumbnailLayout, CheckBoxHotAreaIncludesBothEnds) {
  const CellRect cell{100, 200, 200, 280};
  EXPECT_TRUE(InCheckBoxArea(cell, 60, 113, 266));
  EXPECT_TRUE(InCheckBoxArea(cell, 60, 124, 277));
  EXPECT_FALSE(InCheckBoxArea(cell, 60, 112, 270));
  EXPECT_FALSE(InCheckBoxArea(cell, 60, 125, 270));
  EXPECT_FALSE(InCheckBoxArea(cell, 60, 118, 278));
}

constexpr uint32_t kGrid = 0xC0E0FF;
constexpr uint32_t kHighlight = 0x3399FF;
constexpr int32_t kPw = 80;
constexpr int32_t kPh = 60;

uint32_t Blend(uint32_t c1, int32_t percent) { return BlendColor(c1, kGrid, percent); }

struct Painted {
  Bitmap32 target{100, 80, 0xFF123456u};
  Bitmap32 thumbnail{kPw, kPh, 0xFFFF0000u};
  Bitmap32 gray;
  void Paint(CellContent content) {
    if (!content.thumbnail) content.thumbnail = &thumbnail;
    PaintThumbnailCell(target, {0, 0, 100, 80}, content, kPw, kPh, kGrid, kHighlight, gray);
  }
  uint32_t At(int32_t x, int32_t y) const { return target.Pixel(x, y) & 0xFFFFFFu; }
};

TEST(ThumbnailCell, FrameAndPictureOfAnUnselectedItem) {
  Painted cell;
  cell.Paint({});
  EXPECT_EQ(cell.At(0, 0), kGrid);
  EXPECT_EQ(cell.At(9, 9), kGrid);
  // 1-pixel frame on (10, 10, 100, 80), brush inside, picture at (15, 15).
  EXPECT_EQ(cell.At(10, 10), Blend(0, 20) & 0xFFFFFF);
  EXPECT_EQ(cell.At(99, 79), Blend(0, 20) & 0xFFFFFF);
  EXPECT_EQ(cell.At(11, 11), Blend(0, 5) & 0xFFFFFF);
  EXPECT_EQ(cell.At(14, 14), Blend(0, 5) & 0xFFFFFF);
  EXPECT_EQ(cell.At(15, 15), 0xFF0000u);
  EXPECT_EQ(cell.At(94, 74), 0xFF0000u);
  EXPECT_EQ(cell.At(95, 75), Blend(0, 5) & 0xFFFFFF);
}

TEST(ThumbnailCell, SelectedFrameIsTwoPixelsInTheHighlightBlend) {
  Painted cell;
  cell.Paint({.selected = true});
  const uint32_t pen = Blend(kHighlight, 100) & 0xFFFFFF;
  EXPECT_EQ(cell.At(10, 10), pen);
  EXPECT_EQ(cell.At(11, 11), pen);
  EXPECT_EQ(cell.At(98, 78), pen);
  EXPECT_EQ(cell.At(99, 79), pen);
  EXPECT_EQ(cell.At(12, 12), Blend(0, 10) & 0xFFFFFF);
  // Disabled and selected: the black blend, picture in colour.
  cell.Paint({.selected = true, .enabled = false});
  EXPECT_EQ(cell.At(10, 10), Blend(0, 30) & 0xFFFFFF);
  EXPECT_EQ(cell.At(20, 20), 0xFF0000u);
}

TEST(ThumbnailCell, DisabledUnselectedItemIsGrey) {
  Painted cell;
  cell.Paint({.enabled = false});
  EXPECT_EQ(cell.At(20, 20), 0x555555u);
  EXPECT_EQ(cell.thumbnail.Pixel(0, 0), 0xFFFF0000u);  // the thumbnail itself stays in colour
}

TEST(ThumbnailCell, CheckBoxBoxTickAndClearedPixels) {
  Painted cell;
  const int32_t x = 13;
  const int32_t y = kPh + 6;
  const uint32_t brush = kGrid;
  const uint32_t unselected_pen = Blend(0, 30) & 0xFFFFFF;

  cell.Paint({.showCheckBox = true});
  EXPECT_EQ(cell.At(x, y), unselected_pen);
  EXPECT_EQ(cell.At(x + 10, y + 10), unselected_pen);
  EXPECT_EQ(cell.At(x + 5, y + 5), brush);
  EXPECT_EQ(cell.At(x + 2, y + 5), brush);  // no tick

  cell.Paint({.checked = true, .showCheckBox = true});
  EXPECT_EQ(cell.At(x + 2, y + 5), unselected_pen);
  EXPECT_EQ(cell.At(x + 4, y + 8), unselected_pen);  // the tick's point
  EXPECT_EQ(cell.At(x + 7, y + 4), unselected_pen);
  EXPECT_EQ(cell.At(x + 3, y + 8), brush);
  EXPECT_EQ(cell.At(x + 5, y + 8), brush);
  // The ring inside the box is cleared to the brush.
  for (int32_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(cell.At(x + i, y + 1), brush);
    EXPECT_EQ(cell.At(x + 1, y + i), brush);
    EXPECT_EQ(cell.At(x + 9, y + i), brush);
    EXPECT_EQ(cell.At(x + i, y + 9), brush);
  }

  cell.Paint({.selected = true, .checked = true, .showCheckBox = true});
  EXPECT_EQ(cell.At(x, y), Blend(kHighlight, 100) & 0xFFFFFF);
  EXPECT_EQ(cell.At(x + 2, y + 5), Blend(kHighlight, 100) & 0xFFFFFF);
}

// On a dark grid the design's darkened box would vanish: it is drawn lighter
// than the grid there, tick and frame alike.
TEST(ThumbnailCell, CheckBoxStandsOutOnADarkGrid) {
  Bitmap32 target(100, 80, 0xFF000000u);
  Bitmap32 thumbnail(kPw, kPh, 0xFFFF0000u);
  Bitmap32 gray;
  const uint32_t dark = 0x202830;
  PaintThumbnailCell(target, {0, 0, 100, 80},
                     {.thumbnail = &thumbnail, .checked = true, .showCheckBox = true}, kPw, kPh, dark, kHighlight,
                     gray);
  const int32_t x = 13;
  const int32_t y = kPh + 6;
  auto luma = [&](int32_t px, int32_t py) {
    const uint32_t c = target.Pixel(px, py);
    return (299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF)) / 1000;
  };
  EXPECT_GT(luma(x, y), 140u);          // the box's frame
  EXPECT_GT(luma(x + 4, y + 8), 140u);  // the tick
  EXPECT_EQ(target.Pixel(x + 5, y + 5) & 0xFFFFFF, dark);
}

// At 2 device pixels per layout pixel the cell keeps its layout: frames,
// picture place and check box (22 device pixels) are the 1x cell doubled; the
// picture is the device-size one given; only the tick is stepped finer.
TEST(ThumbnailCell, DeviceScaleTwoKeepsTheLayoutAtDoubleResolution) {
  Bitmap32 gray;
  Bitmap32 small_picture(kPw, kPh, 0xFFFF0000u);
  Bitmap32 large_picture(2 * kPw, 2 * kPh, 0xFFFF0000u);
  large_picture.SetPixel(1, 1, 0xFF00FF00u);
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    Bitmap32 one(100, 80, 0xFF000000u);
    Bitmap32 two(200, 160, 0xFF000000u);
    CellContent content{.thumbnail = &small_picture, .selected = true, .checked = checked, .showCheckBox = true};
    PaintThumbnailCell(one, {0, 0, 100, 80}, content, kPw, kPh, kGrid, kHighlight, gray);
    content.thumbnail = &large_picture;
    PaintThumbnailCell(two, {0, 0, 100, 80}, content, kPw, kPh, kGrid, kHighlight, gray, 2.0);
    const CellGeometry g = GeometryOfCell({0, 0, 100, 80}, kPw, kPh, true);
    int32_t differing = 0;
    for (int32_t y = 0; y < 80; ++y) {
      for (int32_t x = 0; x < 100; ++x) {
        if (x == g.pictureX && y == g.pictureY) continue;
        const bool in_box = x >= g.checkX && x < g.checkX + 11 && y >= g.checkY && y < g.checkY + 11;
        for (const int32_t d : {0, 1, 100, 101}) {
          const uint32_t device = two.Pixel(2 * x + d % 2, 2 * y + d / 100);
          if (device == one.Pixel(x, y)) continue;
          ++differing;
          EXPECT_TRUE(in_box && checked) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(differing > 0, checked);
    // The device-size picture is copied, not a doubled 1x one.
    EXPECT_EQ(two.Pixel(2 * g.pictureX + 1, 2 * g.pictureY + 1), 0xFF00FF00u);
  }
}

TEST(ThumbnailCell, EmptyCellsAndClipping) {
  Painted cell;
  cell.Paint({.isItem = false});
  EXPECT_EQ(cell.At(10, 10), kGrid);
  EXPECT_EQ(cell.At(50, 40), kGrid);

  // A cell hanging over every edge of the target draws only what is inside.
  Bitmap32 small(30, 20, 0xFF000000u);
  Bitmap32 gray;
  Bitmap32 thumbnail(kPw, kPh, 0xFF00FF00u);
  CellContent content{.thumbnail = &thumbnail, .checked = true, .showCheckBox = true};
  PaintThumbnailCell(small, {-40, -50, 60, 30}, content, kPw, kPh, kGrid, kHighlight, gray);
  EXPECT_EQ(small.Pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
  Bitmap32 tiny(5, 5);
  PaintThumbnailCell(tiny, {3, 3, 103, 83}, content, kPw, kPh, kGrid, kHighlight, gray);
  EXPECT_EQ(tiny.Pixel(4, 4) & 0xFFFFFF, kGrid);
}

}  // namespace
}  // namespace kv
