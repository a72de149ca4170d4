#include "config/controls/thumbnail_cell_painter.h"

#include <algorithm>
#include <cstdlib>

#include "render/blend_color.h"
#include "render/make_gray.h"

namespace kv {
namespace {

constexpr uint32_t kBlack = 0x000000;

void FillRect(Bitmap32& t, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, t.Width());
  bottom = std::min(bottom, t.Height());
  for (int32_t y = top; y < bottom; ++y) std::fill(t.Row(y) + left, t.Row(y) + std::max(left, right), color);
}

void Plot(Bitmap32& t, int32_t x, int32_t y, uint32_t color) {
  if (t.Contains(x, y)) t.SetPixel(x, y, color);
}

// A rectangle as the pen and brush draw it: the outline through the pixels
// left and right - 1, top and bottom - 1; a 2-pixel pen covers each of those
// and the one before it (a 2-pixel frame one pixel further in thus covers the
// box of a 1-pixel frame); the brush fills the inside.
void DrawRectangle(Bitmap32& t, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pen,
                   int32_t pen_width, uint32_t brush) {
  const int32_t back = pen_width / 2;
  const int32_t l = left - back;
  const int32_t tp = top - back;
  const int32_t r = right - 1 - back + pen_width;  // exclusive
  const int32_t b = bottom - 1 - back + pen_width;
  FillRect(t, l + pen_width, tp + pen_width, r - pen_width, b - pen_width, brush);
  FillRect(t, l, tp, r, tp + pen_width, pen);
  FillRect(t, l, b - pen_width, r, b, pen);
  FillRect(t, l, tp, l + pen_width, b, pen);
  FillRect(t, r - pen_width, tp, r, b, pen);
}

// A line from (x0, y0) up to, not including, (x1, y1); a 2-pixel pen puts a
// 2 x 2 block at each point.
void DrawLine(Bitmap32& t, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pen, int32_t pen_width) {
  const int32_t dx = std::abs(x1 - x0);
  const int32_t dy = std::abs(y1 - y0);
  const int32_t steps = std::max(dx, dy);
  for (int32_t i = 0; i < steps; ++i) {
    const int32_t x = x0 + (x1 - x0) * i / steps;
    const int32_t y = y0 + (y1 - y0) * i / steps;
    for (int32_t by = 0; by < pen_width; ++by) {
      for (int32_t bx = 0; bx < pen_width; ++bx) Plot(t, x + bx, y + by, pen);
    }
  }
}

void FrameRect(Bitmap32& t, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) {
  FillRect(t, left, top, right, top + 1, color);
  FillRect(t, left, bottom - 1, right, bottom, color);
  FillRect(t, left, top, left + 1, bottom, color);
  FillRect(t, right - 1, top, right, bottom, color);
}

void Blit(Bitmap32& t, const Bitmap32& source, int32_t x, int32_t y) {
  const int32_t x0 = std::max(0, -x);
  const int32_t x1 = std::min(source.Width(), t.Width() - x);
  if (x1 <= x0) return;
  for (int32_t sy = std::max(0, -y); sy < source.Height() && y + sy < t.Height(); ++sy) {
    std::copy(source.Row(sy) + x0, source.Row(sy) + x1, t.Row(y + sy) + x + x0);
  }
}

// Luma (0 ... 255) below a third of the range.
bool IsDark(uint32_t rgb) {
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return (299 * r + 587 * g + 114 * b) / 1000 < 85;
}

// Each channel moved `percent` of the way to white.
uint32_t Lighten(uint32_t rgb, uint32_t percent) {
  uint32_t out = 0xFF000000u;
  for (const int shift : {16, 8, 0}) {
    const uint32_t c = (rgb >> shift) & 0xFF;
    out |= (c + (255 - c) * percent / 100) << shift;
  }
  return out;
}

}  // namespace

CellColors ColorsOfCell(uint32_t grid_color, uint32_t highlight, bool selected, bool enabled) {
  CellColors c;
  c.background = 0xFF000000u | grid_color;
  if (selected) {
    c.framePenWidth = 2;
    c.framePen = enabled ? BlendColor(highlight, grid_color, 100) : BlendColor(kBlack, grid_color, 30);
    c.frameBrush = BlendColor(kBlack, grid_color, 10);
  } else {
    c.framePenWidth = 1;
    c.framePen = BlendColor(kBlack, grid_color, 20);
    c.frameBrush = BlendColor(kBlack, grid_color, 5);
  }
  // The design darkens the grid colour for the box; on a dark grid that is
  // dark on dark, so there the box is drawn lighter than the grid instead.
  const uint32_t box_pen = IsDark(grid_color) ? Lighten(grid_color, 60) : BlendColor(kBlack, grid_color, 30);
  c.checkPen = (selected && enabled) ? BlendColor(highlight, grid_color, 100) : box_pen;
  c.checkBrush = BlendColor(kBlack, grid_color, 0);
  return c;
}

void PaintThumbnailCell(Bitmap32& target, const CellRect& cell, const CellContent& content, int32_t pw, int32_t ph,
                        uint32_t grid_color, uint32_t highlight, Bitmap32& gray) {
  const CellColors colors = ColorsOfCell(grid_color, highlight, content.selected, content.enabled);
  FillRect(target, cell.left, cell.top, cell.right, cell.bottom, colors.background);
  if (!content.isItem) return;

  const CellGeometry g = GeometryOfCell(cell, pw, ph, content.selected);
  DrawRectangle(target, g.frame.left, g.frame.top, g.frame.right, g.frame.bottom, colors.framePen,
                colors.framePenWidth, colors.frameBrush);

  if (content.thumbnail && !content.thumbnail->Empty()) {
    if (content.enabled || content.selected) {
      Blit(target, *content.thumbnail, g.pictureX, g.pictureY);
    } else {
      gray = *content.thumbnail;
      MakeGray(gray);
      Blit(target, gray, g.pictureX, g.pictureY);
    }
  }

  if (content.showCheckBox) {
    const int32_t x = g.checkX;
    const int32_t y = g.checkY;
    DrawRectangle(target, x, y, x + 11, y + 11, colors.checkPen, 1, colors.checkBrush);
    if (content.checked) {
      DrawLine(target, x + 1, y + 4, x + 5, y + 8, colors.checkPen, 2);
      DrawLine(target, x + 3, y + 8, x + 9, y + 2, colors.checkPen, 2);
      Plot(target, x + 3, y + 8, colors.checkBrush);
      Plot(target, x + 5, y + 8, colors.checkBrush);
    }
    FrameRect(target, x + 1, y + 1, x + 10, y + 10, colors.checkBrush);
  }
}

}  // namespace kv
