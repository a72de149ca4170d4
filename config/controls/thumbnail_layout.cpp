/*
 * Turns grid settings and a file count into column and row counts, and places a cell's frame,
 * picture, check box and title from its rectangle.
 */
#include "config/controls/thumbnail_layout.h"

#include <algorithm>

namespace kv {

ThumbnailGridLayout ComputeThumbnailLayout(const ThumbnailGridSettings& s, int32_t control_width, int32_t file_count) {
  ThumbnailGridLayout layout;
  layout.columnWidth = s.pictureWidth + 20;
  layout.rowHeight = s.pictureHeight + 20 + (s.showTitle ? 30 : 0);
  file_count = std::max(0, file_count);
  if (s.multiRows) {
    // Whole columns that fit, at least one; a control 250 wide with 100-wide columns gives 2.
    layout.columnCount = layout.columnWidth > 0 ? std::max(1, control_width / layout.columnWidth) : 1;
    // Rounds up: 5 files in 2 columns give 2 + 1 = 3 rows.
    layout.rowCount = file_count / layout.columnCount + (file_count % layout.columnCount != 0 ? 1 : 0);
  } else {
    layout.columnCount = file_count;
    layout.rowCount = 1;
  }
  // With no files the lines above give 0 rows or 0 columns.
  layout.rowCount = std::max(1, layout.rowCount);
  layout.columnCount = std::max(1, layout.columnCount);
  return layout;
}

int32_t SelectedItemOfCell(int32_t column, int32_t row, int32_t column_count, int32_t file_count) {
  // With no files the upper limit is -1, so the result is 0.
  return std::max(0, std::min(ItemOfCell(column, row, column_count), file_count - 1));
}

CellGeometry GeometryOfCell(const CellRect& c, int32_t pw, int32_t ph, bool selected) {
  CellGeometry g;
  const int32_t inset = selected ? 11 : 10;
  g.frame = {c.left + inset, c.top + inset, c.left + pw + 20, c.top + ph + 20};
  // Cell 100 wide, picture 80: left + (100 - 80 + 10) / 2 = left + 15.
  g.pictureX = c.left + (c.right - c.left - pw + 10) / 2;
  g.pictureY = c.top + 15;
  g.checkX = c.left + 13;
  g.checkY = c.top + ph + 6;
  g.title = {c.left + 10, c.top + ph + 24, c.right, c.bottom};
  return g;
}

bool InCheckBoxArea(const CellRect& c, int32_t ph, int32_t x, int32_t y) {
  return x >= c.left + 13 && x <= c.left + 24 && y >= c.top + ph + 6 && y <= c.top + ph + 17;
}

}  // namespace kv
