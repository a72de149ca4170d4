/*
 * Checks single effects, and the region and shading helpers they are built from, against
 * hand-worked numbers. Effects are reached through the Effects() table by number and drawn in
 * place over a copy of the old picture, given the new picture, the extents X and Y and the
 * progress P from 0 to 100. Region tests read the rectangles a helper emits, and shading tests
 * compare whole grey rows or columns. A change in step order, rounding or random draws therefore
 * shows up as one specific wrong value.
 */
#include <gtest/gtest.h>

#include "base/random.h"
#include "base/rounding.h"
#include "saver/effects/bars_region.h"
#include "saver/effects/blend_rect.h"
#include "saver/effects/effect.h"
#include "saver/effects/shading.h"
#include "saver/effects/shred_region.h"
#include "tests/effects/effect_test_support.h"

namespace kv {
namespace {

using test::kNewTag;
using test::kOldTag;
using test::TaggedPicture;

// Width and height always come from work, so image must be the same size; work is overwritten in
// place.
void RunEffect(int32_t n, Bitmap32& work, const Bitmap32& image, int32_t X, int32_t Y, int32_t P) {
  Effects()[static_cast<size_t>(n)].Proc(work, image, work.Width(), work.Height(), X, Y, P);
}

TEST(PushTest, PushRightMovesTheOldPictureOut) {
  const Bitmap32 old = TaggedPicture(37, 11, kOldTag), image = TaggedPicture(37, 11, kNewTag);
  Bitmap32 work = old;
  // Progress 100, with X equal to the width, must end on the new picture; progress 0 with X of 0
  // must leave the old one untouched.
  RunEffect(130, work, image, 37, 11, 100);
  EXPECT_EQ(work, image);
  work = old;
  RunEffect(130, work, image, 0, 0, 0);
  EXPECT_EQ(work, old);
  work = old;
  // With X = 10 on a 37-wide picture, the new picture's last 10 columns (27 to 36) fill columns 0
  // to 9. The old picture is pushed right, so its column x - 10 lands at x and its last 10 columns
  // fall off.
  RunEffect(130, work, image, 10, 3, 27);
  for (int32_t y = 0; y < 11; ++y) {
    for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(work.Pixel(x, y), image.Pixel(27 + x, y));
    for (int32_t x = 10; x < 37; ++x) ASSERT_EQ(work.Pixel(x, y), old.Pixel(x - 10, y));
  }
}

// Random bytes on widths that leave every tail of the four-pixel row loop;
// BlendRect on a rectangle leaves the pixels around it alone.
TEST(FadeTest, EveryColourByteFollowsTheFormulaAndAlphaStays) {
  // Linear congruential state shared by every call of the lambda, so old and image differ and
  // every byte, alpha included, is pseudo-random.
  uint32_t v = 12345;
  auto noise = [&v](int32_t w, int32_t h) {
    Bitmap32 b(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, v = v * 1664525u + 1013904223u);
    return b;
  };
  for (const int32_t w : {1, 3, 4, 7, 13}) {
    const Bitmap32 old = noise(w, 3), image = noise(w, 3);
    for (const int32_t P : {1, 37, 50, 99}) {
      Bitmap32 work = old;
      RunEffect(1, work, image, 0, 0, P);
      // Weight of the new picture in 256ths; P = 50 gives 128.
      const int32_t a = MulDiv(256, P, 100);
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < w; ++x) {
          // Alpha is taken from the old pixel and never blended.
          uint32_t expected = old.Pixel(x, y) & 0xFF000000u;
          for (int shift = 0; shift < 24; shift += 8) {
            const int32_t o = (old.Pixel(x, y) >> shift) & 0xFF, i = (image.Pixel(x, y) >> shift) & 0xFF;
            const int32_t d = (i - o) * a;
            // The byte moves from old toward new by (i - o) * a / 256 rounded down, negative steps
            // included: d = -1 gives -1 and d = -257 gives -2, where plain integer division would
            // give 0 and -1.
            expected |= static_cast<uint32_t>(o + (d >= 0 ? d / 256 : -((-d + 255) / 256))) << shift;
          }
          ASSERT_EQ(work.Pixel(x, y), expected) << "width " << w << " P " << P << " at " << x << "," << y;
        }
    }
  }
  const Bitmap32 old = noise(9, 5), image = noise(9, 5);
  Bitmap32 work = old;
  // Blends at progress 50 into the 5 x 3 rectangle whose top-left is (2, 1); only pixels outside
  // columns 2 to 6 and rows 1 to 3 are checked.
  BlendRect(work, image, 50, 2, 1, 5, 3);
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      if (x < 2 || x >= 7 || y < 1 || y >= 4) {
        ASSERT_EQ(work.Pixel(x, y), old.Pixel(x, y)) << x << "," << y;
      }
    }
  }
}

// Uniform pictures make the zoom invisible, leaving only the cross-fade.
TEST(PixelateTest, CentreCrossFadesOnlyBetween41And59) {
  const uint32_t old_c = 0xFF000000u, new_c = 0xFFC8C8C8u;  // 200 per channel
  const Bitmap32 image(64, 48, new_c);
  // At 41 and 59 the centre is the fade from 0 toward 200 at blend progress 5 * P - 200, that is 5
  // and 95. Weights 13 and 243 in 256ths give 10 (0x0A) and 189 (0xBD). At 40 the old picture
  // stays, and at 60 the new one has replaced it.
  struct Case {
    int32_t P;
    uint32_t expected;
  } cases[] = {{40, old_c}, {41, 0xFF0A0A0Au}, {59, 0xFFBDBDBDu}, {60, new_c}};
  for (const Case& c : cases) {
    Bitmap32 work(64, 48, old_c);
    // X and Y come from the same extents the effect would get for this size and progress.
    const EffectExtents e = ComputeExtents(64, 48, c.P);
    RunEffect(2, work, image, e.X, e.Y, c.P);
    EXPECT_EQ(work, Bitmap32(64, 48, c.expected)) << "P " << c.P;
  }
}

TEST(BarsTest, FirstAndSecondHalfRectangles) {
  TComplexRegion first;
  BarsRegion(first, 100, 100, 40, 0, 1, 0);  // t = 3, from the right
  // Bars repeat every 2t = 6 rows, and the positions 0, 6, ..., 102 that stay below H + t = 103
  // give 18 bars, each 40 wide from the right edge.
  ASSERT_EQ(first.Count(), 18);
  for (int32_t i = 0; i < 18; ++i) {
    const Rect r = first.Rects()[static_cast<size_t>(i)];
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 6 * i);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 6 * i + 3);
  }
  TComplexRegion second;
  BarsRegion(second, 100, 100, 140, 0, 4, 0);  // left then right: second half from the right
  // Past the full width (140 > 100), each of the 17 positions 3, 9, ..., 99 adds a second-half bar
  // from column 2W - A = 60 and a full-width bar over the gap above it, 34 in all. The first pair
  // is therefore (60, 3) and then (0, 0)-(100, 3).
  ASSERT_EQ(second.Count(), 34);
  EXPECT_EQ(second.Rects()[0].left, 60);
  EXPECT_EQ(second.Rects()[0].top, 3);
  EXPECT_EQ(second.Rects()[1].left, 0);
  EXPECT_EQ(second.Rects()[1].top, 0);
  EXPECT_EQ(second.Rects()[1].right, 100);
  EXPECT_EQ(second.Rects()[1].bottom, 3);
}

TEST(ShredTest, BandsAndJitter) {
  SetRandSeed(5);
  TComplexRegion full;
  ShredRegion(full, 100, 50, 100, 0, 2, 0);  // t = 1, no jitter at the full extent
  // There is one band per row of the 50-high picture, each t + H % t = 1 high, so band 7 ends at
  // row 8 and reaches the full width because the extent equals it.
  ASSERT_EQ(full.Count(), 50);
  EXPECT_EQ(full.Rects()[7].right, 100);
  EXPECT_EQ(full.Rects()[7].bottom, 8);
  // One number drawn per band even without jitter.
  ScopedRandSeed check(5);
  // Fifty draws, one per band, give the seed the region must leave behind when it starts from the
  // same seed.
  for (int i = 0; i < 50; ++i) Random(0);
  const uint32_t after = RandSeed();
  SetRandSeed(5);
  TComplexRegion again;
  ShredRegion(again, 100, 50, 100, 0, 2, 0);
  EXPECT_EQ(RandSeed(), after);
  TComplexRegion ragged;
  // With an extent of 30 below the width, the jitter is W / 10 = 10. Each band reaches 30 - 10
  // plus a draw below 20, so its width lies in [20, 40).
  ShredRegion(ragged, 100, 50, 30, 0, 1, 0);  // from the right, jitter 10
  for (const Rect& r : ragged.Rects()) {
    EXPECT_GE(100 - r.left, 20);
    EXPECT_LT(100 - r.left, 40);
    EXPECT_EQ(r.right, 100);
  }
}

TEST(ShadingTest, CylinderProfiles) {
  Bitmap32 cols(10, 2, 0xFF646464u);  // 100 per channel
  // For 10 columns and amount 48 the step is 48 / 5 = 9: values start at 100 - 48 = 52, rise by 9
  // to 97 at column 5, then fall by 9.
  ShadeColumns(cols, 48, 0, 10);
  const int expected_cols[] = {52, 61, 70, 79, 88, 97, 88, 79, 70, 61};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(cols.Pixel(x, 1), 0xFF000000u | 0x010101u * expected_cols[x]) << x;
  Bitmap32 rows(2, 10, 0xFF646464u);
  // Rows are shaded from the bottom row up, so the same profile is mirrored: 52 at the bottom and
  // 43 at the top.
  ShadeRows(rows, 48, 0, 10);
  const int expected_rows[] = {43, 52, 61, 70, 79, 88, 79, 70, 61, 52};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(rows.Pixel(0, y), 0xFF000000u | 0x010101u * expected_rows[y]) << y;
  Bitmap32 dark(4, 1, 0xFF050505u);
  ShadeColumns(dark, 48, 0, 4);
  // 5 - 48 is clamped to 0 while alpha is kept.
  EXPECT_EQ(dark.Pixel(0, 0), 0xFF000000u);  // clamped at 0
  Bitmap32 same(4, 4, 0xFF646464u);
  // A single column and a zero amount are both no-ops.
  ShadeColumns(same, 48, 0, 1);
  ShadeRows(same, 0, 0, 4);
  EXPECT_EQ(same, Bitmap32(4, 4, 0xFF646464u));
}

TEST(RollTest, StripIsTheMirroredNextColumns) {
  // Column numbers in the fourth byte survive the shading.
  Bitmap32 image(100, 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 100; ++x) image.SetPixel(x, y, static_cast<uint32_t>(x) << 24 | 0x808080u);
  Bitmap32 work(100, 3, 0xFF000000u);
  // With width 100 the strip is 10 columns at X = 40. Columns 40 to 49 receive image columns 59
  // down to 50 in mirror order, columns left of 40 are the new picture, and column 50 onward is
  // still old.
  RunEffect(17, work, image, 40, 1, 40);  // r = 10
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(work.Pixel(40 + i, 1) >> 24, 59u - i) << i;
  EXPECT_EQ(work.Pixel(39, 1), image.Pixel(39, 1));
  EXPECT_EQ(work.Pixel(50, 1), 0xFF000000u);
}

}  // namespace
}  // namespace kv
