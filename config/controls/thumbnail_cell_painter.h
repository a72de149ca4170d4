#pragma once

// Draws one thumbnail grid cell (background, frame, picture, check box) into
// a 32-bit picture; the title is the toolkit's, drawn afterwards.

#include <cstdint>

#include "config/controls/thumbnail_layout.h"
#include "image/bitmap32.h"

namespace kv {

// Pen and brush colours of a cell, 0xFFRRGGBB.
struct CellColors {
  uint32_t background = 0;
  uint32_t framePen = 0;
  int32_t framePenWidth = 1;
  uint32_t frameBrush = 0;
  uint32_t checkPen = 0;
  uint32_t checkBrush = 0;
};
// grid_color and highlight are 0xRRGGBB (system colours already resolved).
CellColors ColorsOfCell(uint32_t grid_color, uint32_t highlight, bool selected, bool enabled);

struct CellContent {
  const Bitmap32* thumbnail = nullptr;  // picture size in device pixels; null or empty: none
  bool selected = false;
  bool enabled = true;
  bool checked = false;
  bool showCheckBox = false;
  bool isItem = true;  // false: a cell past the last item, only filled
};

// Draws the cell `cell` (layout pixels, may lie partly outside the target:
// drawing is clipped) into `target`, which holds `scale` device pixels per
// layout pixel; the thumbnail is already at device size (picture width and
// height times `scale`). `gray` is scratch for grey thumbnails.
void PaintThumbnailCell(Bitmap32& target, const CellRect& cell, const CellContent& content, int32_t picture_width,
                        int32_t picture_height, uint32_t grid_color, uint32_t highlight, Bitmap32& gray,
                        double scale = 1.0);

}  // namespace kv
