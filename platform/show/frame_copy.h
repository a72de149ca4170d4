#pragma once

#include <cstddef>
#include <cstdint>

#include "image/bitmap32.h"

namespace kv {

// Rows of 32-bit pixels in memory someone else owns: `stride` pixels from
// one row to the next.
struct PixelRows {
  uint32_t* bits = nullptr;
  int32_t width = 0, height = 0, stride = 0;
  uint32_t* Row(int32_t y) const { return bits + static_cast<ptrdiff_t>(y) * stride; }
};
inline PixelRows RowsOf(Bitmap32& bitmap) { return {bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride()}; }

// Copies the rectangle (0, 0, target size) of `source` into `target`; the
// target's pixels beyond the source's edges become opaque black.
void CopyTopLeft(const PixelRows& source, Bitmap32& target);
void CopyTopLeft(const Bitmap32& source, Bitmap32& target);

// The part of `target` that a copy of `frame` placed at (x, y) covers.
struct CopiedArea {
  int32_t left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

// Copies `frame` into `target` with its top-left corner at (x, y); what falls
// outside `target` is skipped. Rows that already hold the frame's pixels are
// left alone: the area returned spans the covered columns from the first to
// the last row that changed, and is empty when none did (a still picture
// drawn again needs no repaint).
CopiedArea CopyChangedRows(const Bitmap32& frame, int32_t x, int32_t y, const PixelRows& target);
inline CopiedArea CopyChangedRows(const Bitmap32& frame, int32_t x, int32_t y, Bitmap32& target) {
  return CopyChangedRows(frame, x, y, RowsOf(target));
}

}  // namespace kv
