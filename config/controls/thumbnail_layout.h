#pragma once

// The thumbnail grid's geometry: columns and rows for a file count, which
// item a cell shows, where a cell's frame, picture, check box and title go.

#include <cstdint>

namespace kv {

struct ThumbnailGridSettings {
  int32_t pictureWidth = 80;
  int32_t pictureHeight = 60;
  bool showTitle = false;
  bool multiRows = true;
};

struct ThumbnailGridLayout {
  int32_t columnWidth = 100;
  int32_t rowHeight = 80;
  int32_t columnCount = 1;
  int32_t rowCount = 1;
};

// Column width = picture width + 20; row height = picture height + 20 (+ 30
// with titles). MultiRows: as many columns as the control width holds (at
// least 1) and the rows the files need; otherwise one row of all files.
// A grid always keeps at least one row and one column.
ThumbnailGridLayout ComputeThumbnailLayout(const ThumbnailGridSettings& settings, int32_t control_width,
                                           int32_t file_count);

// The item a cell shows (may be past the last item: the cell is empty).
inline int32_t ItemOfCell(int32_t column, int32_t row, int32_t column_count) { return row * column_count + column; }

// The item a selected cell stands for: limited to the last item, then to 0.
int32_t SelectedItemOfCell(int32_t column, int32_t row, int32_t column_count, int32_t file_count);

struct CellRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;  // exclusive
  int32_t bottom = 0;
  bool operator==(const CellRect&) const = default;
};

struct CellGeometry {
  CellRect frame;         // the outline as drawn with a 1-pixel pen
  int32_t pictureX = 0;   // top-left of the thumbnail
  int32_t pictureY = 0;
  int32_t checkX = 0;     // top-left of the 11 x 11 check box
  int32_t checkY = 0;
  CellRect title;
};
CellGeometry GeometryOfCell(const CellRect& cell, int32_t picture_width, int32_t picture_height, bool selected);

// The check box's hot area in a cell, both ends included.
bool InCheckBoxArea(const CellRect& cell, int32_t picture_height, int32_t x, int32_t y);

}  // namespace kv
