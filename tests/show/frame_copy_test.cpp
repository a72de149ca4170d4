#include "platform/show/frame_copy.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

Bitmap32 Numbered(int32_t w, int32_t h, uint32_t base) {
  Bitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, base + static_cast<uint32_t>(y * 1000 + x));
  }
  return b;
}

// The copy is exact wherever the frame lands, clipped at every edge; the
// area reported spans only the rows that changed.
TEST(CopyChangedRows, CopiesClippedAndReportsTheRowsThatChanged) {
  struct Case {
    int32_t x, y;
  };
  for (const Case c : {Case{0, 0}, Case{-3, -2}, Case{5, 4}, Case{-20, 0}, Case{0, 30}}) {
    Bitmap32 target(16, 12, 0xFF000000u);
    const Bitmap32 frame = Numbered(10, 8, 0xFF000000u);
    const CopiedArea first = CopyChangedRows(frame, c.x, c.y, target);
    const int32_t left = std::max(0, c.x), top = std::max(0, c.y);
    const int32_t right = std::min(16, c.x + 10), bottom = std::min(12, c.y + 8);
    if (right <= left || bottom <= top) {
      EXPECT_TRUE(first.Empty()) << c.x << "," << c.y;
      continue;
    }
    EXPECT_EQ(first.left, left);
    EXPECT_EQ(first.right, right);
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        const bool inside = x >= left && x < right && y >= top && y < bottom;
        ASSERT_EQ(target.Pixel(x, y), inside ? frame.Pixel(x - c.x, y - c.y) : 0xFF000000u) << x << "," << y;
      }
    }
    // The same frame again changes nothing; one pixel changes one row.
    EXPECT_TRUE(CopyChangedRows(frame, c.x, c.y, target).Empty()) << c.x << "," << c.y;
    Bitmap32 changed = frame;
    changed.SetPixel(right - 1 - c.x, bottom - 1 - c.y, 0xFFFFFFFFu);
    const CopiedArea one = CopyChangedRows(changed, c.x, c.y, target);
    EXPECT_EQ(one.top, bottom - 1);
    EXPECT_EQ(one.bottom, bottom);
    EXPECT_EQ(target.Pixel(right - 1, bottom - 1), 0xFFFFFFFFu);
  }
}

}  // namespace
}  // namespace kv
