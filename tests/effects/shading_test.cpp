// Shading at every SIMD level against the rule it stands for: each colour
// byte plus the strip's offset for its column (row), clamped to 0..255, the
// fourth byte kept. The offsets are read back from two flat pictures, 0 and
// 255, which the shading raises by max(v, 0) and lowers by max(-v, 0).
#include "saver/effects/shading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "render/simd_level.h"
#include "tests/render/noise_bitmap.h"

namespace kv {
namespace {

// Builds the expected pixel from the rule in the file's opening comment. Example: byte 250 with
// raise 10 gives 260, clamped to 255; byte 3 with lower 10 gives -7, clamped to 0.
uint32_t Clamped(uint32_t pixel, uint32_t raise, uint32_t lower) {
  uint32_t out = pixel & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    // Signed arithmetic keeps a result below zero negative, so it clamps to 0 instead of wrapping
    // to a large unsigned value.
    const int32_t byte = static_cast<int32_t>((pixel >> shift) & 0xFFu) + static_cast<int32_t>(raise) -
                         static_cast<int32_t>(lower);
    out |= static_cast<uint32_t>(std::clamp(byte, 0, 255)) << shift;
  }
  return out;
}

template <class Shade>
void ExpectClampedAtEveryLevel(int32_t w, int32_t h, Shade shade, const std::string& what) {
  // The seed depends only on the size, so the column and row calls for one size shade the same
  // noise at every level.
  std::mt19937 rng(static_cast<uint32_t>(w * 31 + h));
  const Bitmap32 noise = testing::Noise(w, h, rng);
  const SimdLevel active = ActiveSimdLevel();
  for (const SimdLevel level : {SimdLevel::kBaseline, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
    if (level > SupportedSimdLevel()) continue;
    SetSimdLevel(level);
    // The two flat pictures have different top bytes, so the shading must keep the fourth byte
    // apart from the colour bytes.
    Bitmap32 low(w, h, 0xAA000000u);
    Bitmap32 high(w, h, 0x55FFFFFFu);
    Bitmap32 shaded = noise;
    shade(low);
    shade(high);
    shade(shaded);
    int32_t wrong = 0;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t raise = low.Pixel(x, y) & 0xFFu;
        // A negative offset of -30 leaves the high picture at 225, which gives lower = 255 - 225 =
        // 30.
        const uint32_t lower = 255u - (high.Pixel(x, y) & 0xFFu);
        // All three colour bytes of the low picture must equal the one raise value, with 0xAA kept
        // on top.
        ASSERT_EQ(low.Pixel(x, y), 0xAA000000u | raise * 0x010101u) << what;
        // Mismatches are counted instead of asserted, so a level with errors reports once, and the
        // other levels still run.
        wrong += shaded.Pixel(x, y) != Clamped(noise.Pixel(x, y), raise, lower);
      }
    }
    EXPECT_EQ(wrong, 0) << what << " at " << SimdLevelName(level);
  }
  // Restores the level the program had, so later tests run at their usual level.
  SetSimdLevel(active);
}

TEST(Shading, ClampsEveryColourByteAtEveryLevel) {
  for (const auto& [w, h] : {std::pair{37, 5}, std::pair{5, 37}, std::pair{129, 3}}) {
    // Amounts past 255 check that every byte saturates and that large values do not overflow.
    for (const int32_t amount : {1, 7, 48, 127, 300, 100000}) {
      // Strips that start before 0 or run past the picture (-4 + 17 on a 5-wide picture, 3 + 200)
      // check clipping to the picture.
      for (const std::pair<int32_t, int32_t>& strip :
           {std::pair{0, 2}, std::pair{1, 3}, std::pair{-4, 17}, std::pair{3, 200}, std::pair{-10, 5}}) {
        const int32_t start = strip.first;
        const int32_t count = strip.second;
        const std::string what = std::to_string(w) + "x" + std::to_string(h) + " amount " +
                                 std::to_string(amount) + " strip " + std::to_string(start) + "+" +
                                 std::to_string(count);
        ExpectClampedAtEveryLevel(
            w, h, [&](Bitmap32& b) { ShadeColumns(b, amount, start, count); }, "columns " + what);
        ExpectClampedAtEveryLevel(
            w, h, [&](Bitmap32& b) { ShadeRows(b, amount, start, count); }, "rows " + what);
      }
    }
  }
}

}  // namespace
}  // namespace kv
