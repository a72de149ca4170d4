// The speckle region, put together band by band, against the rule written
// rectangle by rectangle: the same cells drawn in the same order, collected
// in a builder and turned into a region in one call.
#include "saver/effects/speckle_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/random.h"
#include "saver/effects/complex_region.h"

namespace kv {
namespace {

Region RectangleRule(int32_t W, int32_t H, int32_t A, int32_t B, int32_t rows, int32_t columns) {
  TComplexRegion region;
  const auto cells = [](int32_t size, int32_t extent) {
    const int32_t z = extent < size ? size / 10 : 0;
    const int32_t c = std::max(z / 20, 2);
    return std::array<int32_t, 3>{c, z / c, (3 * z) / (4 * c)};
  };
  const auto shown = [](int32_t i, int32_t near) {
    const int32_t r = Random(i);
    return i <= near ? r <= 1 : r == 0;
  };
  if (rows != 0) {
    const auto [c, n, near] = cells(W, A);
    for (int32_t y = 0; y < H; y += c / 2) {
      if (rows == 1) {
        region.AddRect(W - A, y, W, y + c);
        for (int32_t i = n; i >= 1; --i) {
          if (shown(i, near)) region.AddRect(W - A - i * c, y, W - A - i * c + c, y + c);
        }
      } else if (rows == 2) {
        region.AddRect(0, y, A, y + c);
        for (int32_t i = n; i >= 1; --i) {
          if (shown(i, near)) region.AddRect(A + (i - 1) * c, y, A + i * c, y + c);
        }
      }
    }
  }
  if (columns != 0) {
    const auto [c, n, near] = cells(H, B);
    for (int32_t x = 0; x < W; x += c / 2) {
      if (columns == 1) {
        region.AddRect(x, H - B, x + c, H);
        for (int32_t i = n; i >= 1; --i) {
          if (shown(i, near)) region.AddRect(x, H - B - i * c, x + c, H - B - i * c + c);
        }
      } else if (columns == 2) {
        region.AddRect(x, 0, x + c, B);
        for (int32_t i = n; i >= 1; --i) {
          if (shown(i, near)) region.AddRect(x, B + (i - 1) * c, x + c, B + i * c);
        }
      }
    }
  }
  return region.CreateRegion().value_or(Region());
}

// Odd sizes, cell sides of 2 and 3 (an odd side makes strips overlap by
// more than half), every kind and both passes together, extents from 0 to
// past the display.
TEST(SpeckleRegion, MatchesTheRectangleRule) {
  const std::pair<int32_t, int32_t> sizes[] = {{1, 1},    {7, 5},     {37, 23},   {23, 37},
                                               {101, 59}, {419, 250}, {250, 661}, {661, 250}};
  const std::pair<int32_t, int32_t> kinds[] = {{1, 0}, {2, 0}, {0, 1}, {0, 2},
                                               {1, 1}, {2, 1}, {1, 2}, {2, 2}};
  for (const auto& [w, h] : sizes) {
    for (const auto& [rows, columns] : kinds) {
      for (const int32_t percent : {0, 1, 10, 33, 50, 77, 99, 100}) {
        const int32_t a = w * percent / 100;
        const int32_t b = h * percent / 100;
        const uint32_t seed = 77u + static_cast<uint32_t>(percent);
        SetRandSeed(seed);
        const Region expected = RectangleRule(w, h, a, b, rows, columns);
        const uint32_t after = RandSeed();
        SetRandSeed(seed);
        const std::string what = std::to_string(w) + "x" + std::to_string(h) + " kinds " +
                                 std::to_string(rows) + "," + std::to_string(columns) + " extent " +
                                 std::to_string(percent) + "%";
        EXPECT_EQ(SpeckleRegion(w, h, a, b, rows, columns), expected) << what;
        EXPECT_EQ(RandSeed(), after) << what;
      }
    }
  }
}

}  // namespace
}  // namespace kv
