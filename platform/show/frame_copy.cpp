/*
 * Copies 32-bit pixel rows between bitmaps: CopyTopLeft fills a whole target and pads it with
 * opaque black, while CopyChangedRows places a frame at an offset, writing and reporting only rows
 * whose bytes differ.
 */
#include "platform/show/frame_copy.h"

#include <algorithm>
#include <cstring>

namespace kv {

void CopyTopLeft(const Bitmap32& source, Bitmap32& target) {
  // The const_cast only builds a read view, since PixelRows holds a non-const pointer.
  CopyTopLeft(PixelRows{const_cast<uint32_t*>(source.Bits()), source.Width(), source.Height(), source.Stride()},
              target);
}

void CopyTopLeft(const PixelRows& source, Bitmap32& target) {
  const int32_t width = std::min(target.Width(), source.width);
  const int32_t height = std::min(target.Height(), source.height);
  for (int32_t row = 0; row < target.Height(); ++row) {
    uint32_t* out = target.Row(row);
    int32_t copied = 0;
    if (row < height && width > 0) {
      std::memcpy(out, source.Row(row), static_cast<size_t>(width) * 4);
      copied = width;
    }
    std::fill(out + copied, out + target.Width(), 0xFF000000u);
  }
}

CopiedArea CopyChangedRows(const Bitmap32& frame, int32_t x, int32_t y, const PixelRows& target) {
  // Example: a 100x50 frame at (-10, 20) on a 640x480 target covers columns 0 to 90 and rows 20 to
  // 70.
  CopiedArea area{std::max(0, x), std::max(0, y), std::min(target.width, x + frame.Width()),
                  std::min(target.height, y + frame.Height())};
  if (area.Empty()) return area;
  const size_t bytes = static_cast<size_t>(area.right - area.left) * 4;
  // When no row changes, top takes the old bottom and bottom the old top, so the result is Empty.
  int32_t first = area.bottom;
  int32_t last = area.top - 1;
  for (int32_t row = area.top; row < area.bottom; ++row) {
    uint32_t* out = target.Row(row) + area.left;
    const uint32_t* in = frame.Row(row - y) + (area.left - x);
    if (std::memcmp(out, in, bytes) == 0) continue;
    std::memcpy(out, in, bytes);
    first = std::min(first, row);
    last = row;
  }
  area.top = first;
  area.bottom = last + 1;
  return area;
}

}  // namespace kv
