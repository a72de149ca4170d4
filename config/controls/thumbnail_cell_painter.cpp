#include "config/controls/thumbnail_cell_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/blend_color.h"
#include "render/make_gray.h"

namespace kv {
namespace {

constexpr uint32_t kBlack = 0x000000;

// The target in device pixels with drawing calls in layout (logical)
// pixels: each coordinate is scaled and rounded, so at a scale of 1 every
// call draws exactly the pixels it names.
struct Canvas {
  Bitmap32& t;
  double scale;

  int32_t Device(int32_t v) const { return static_cast<int32_t>(std::lround(v * scale)); }

  void FillDevice(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) const {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, t.Width());
    bottom = std::min(bottom, t.Height());
    for (int32_t y = top; y < bottom; ++y) std::fill(t.Row(y) + left, t.Row(y) + std::max(left, right), color);
  }

  void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) const {
    FillDevice(Device(left), Device(top), Device(right), Device(bottom), color);
  }

  void Plot(int32_t x, int32_t y, uint32_t color) const { FillRect(x, y, x + 1, y + 1, color); }
};

// A rectangle as the pen and brush draw it: the outline through the pixels
// left and right - 1, top and bottom - 1; a 2-pixel pen covers each of those
// and the one before it (a 2-pixel frame one pixel further in thus covers the
// box of a 1-pixel frame); the brush fills the inside.
void DrawRectangle(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pen,
                   int32_t pen_width, uint32_t brush) {
  const int32_t back = pen_width / 2;
  const int32_t l = left - back;
  const int32_t tp = top - back;
  const int32_t r = right - 1 - back + pen_width;  // exclusive
  const int32_t b = bottom - 1 - back + pen_width;
  c.FillRect(l + pen_width, tp + pen_width, r - pen_width, b - pen_width, brush);
  c.FillRect(l, tp, r, tp + pen_width, pen);
  c.FillRect(l, b - pen_width, r, b, pen);
  c.FillRect(l, tp, l + pen_width, b, pen);
  c.FillRect(r - pen_width, tp, r, b, pen);
}

// A line from (x0, y0) up to, not including, (x1, y1), stepped in device
// pixels; a 2-pixel pen puts a 2 x 2 block at each point.
void DrawLine(const Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pen, int32_t pen_width) {
  const int32_t dx0 = c.Device(x0), dy0 = c.Device(y0), dx1 = c.Device(x1), dy1 = c.Device(y1);
  const int32_t block = c.Device(pen_width);
  const int32_t steps = std::max(std::abs(dx1 - dx0), std::abs(dy1 - dy0));
  for (int32_t i = 0; i < steps; ++i) {
    const int32_t x = dx0 + (dx1 - dx0) * i / steps;
    const int32_t y = dy0 + (dy1 - dy0) * i / steps;
    c.FillDevice(x, y, x + block, y + block, pen);
  }
}

void FrameRect(const Canvas& c, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) {
  c.FillRect(left, top, right, top + 1, color);
  c.FillRect(left, bottom - 1, right, bottom, color);
  c.FillRect(left, top, left + 1, bottom, color);
  c.FillRect(right - 1, top, right, bottom, color);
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
                        uint32_t grid_color, uint32_t highlight, Bitmap32& gray, double scale) {
  const Canvas canvas{target, scale};
  const CellColors colors = ColorsOfCell(grid_color, highlight, content.selected, content.enabled);
  canvas.FillRect(cell.left, cell.top, cell.right, cell.bottom, colors.background);
  if (!content.isItem) return;

  const CellGeometry g = GeometryOfCell(cell, pw, ph, content.selected);
  DrawRectangle(canvas, g.frame.left, g.frame.top, g.frame.right, g.frame.bottom, colors.framePen,
                colors.framePenWidth, colors.frameBrush);

  if (content.thumbnail && !content.thumbnail->Empty()) {
    const int32_t x = canvas.Device(g.pictureX);
    const int32_t y = canvas.Device(g.pictureY);
    if (content.enabled || content.selected) {
      Blit(target, *content.thumbnail, x, y);
    } else {
      gray = *content.thumbnail;
      MakeGray(gray);
      Blit(target, gray, x, y);
    }
  }

  if (content.showCheckBox) {
    const int32_t x = g.checkX;
    const int32_t y = g.checkY;
    DrawRectangle(canvas, x, y, x + 11, y + 11, colors.checkPen, 1, colors.checkBrush);
    if (content.checked) {
      DrawLine(canvas, x + 1, y + 4, x + 5, y + 8, colors.checkPen, 2);
      DrawLine(canvas, x + 3, y + 8, x + 9, y + 2, colors.checkPen, 2);
      canvas.Plot(x + 3, y + 8, colors.checkBrush);
      canvas.Plot(x + 5, y + 8, colors.checkBrush);
    }
    FrameRect(canvas, x + 1, y + 1, x + 10, y + 10, colors.checkBrush);
  }
}

}  // namespace kv
