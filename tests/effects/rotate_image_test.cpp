/*
 * Tests RotateImage, which sets each work pixel to the image pixel reached by turning its offset
 * from a pivot by the angle. Pixels whose source falls outside the image keep their old value. The
 * tests cover zero angles, exact quarter and half turns, floored offsets, agreement with
 * ReferenceRotate at each supported SIMD level, and empty or NaN input.
 */
#include "saver/effects/rotate_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/simd_level.h"
#include "saver/effects/effect.h"
#include "saver/effects/effect_families.h"
#include "tests/effects/effect_test_support.h"

namespace kv {
namespace {

constexpr double kPi = std::numbers::pi;

using test::kNewTag;
using test::kOldTag;
using test::TaggedPicture;

using test::ReferenceRotate;

TEST(RotateImage, ZeroAngleCopiesTheWholePictureWhateverThePivot) {
  const Bitmap32 image = TaggedPicture(7, 5, kNewTag);
  for (const auto& [px, py] : {std::pair{-1, 5}, std::pair{3, 2}, std::pair{7, -1}, std::pair{100, -50}}) {
    Bitmap32 work = TaggedPicture(7, 5, kOldTag);
    // With angle 0, the 16.16 cosine is 65536 and the sine is 0, so every work pixel maps to
    // itself, even when the pivot lies outside the picture.
    RotateImage(work, image, px, 0.0, py);
    EXPECT_EQ(work, image) << "pivot " << px << "," << py;
  }
}

TEST(RotateImage, QuarterAndHalfTurnsMapWholePixels) {
  const Bitmap32 image = TaggedPicture(9, 7, kNewTag);
  const Bitmap32 old = TaggedPicture(9, 7, kOldTag);
  const int32_t px = 4, py = 3;
  Bitmap32 quarter = old;
  // At π/2 the cosine truncates to 0 and the sine is 65536, so the source is (px - dy, py + dx).
  // Positions that fall outside the image keep the old pixel.
  RotateImage(quarter, image, px, kPi / 2, py);
  Bitmap32 half = old;
  RotateImage(half, image, px, kPi, py);
  for (int32_t y = 0; y < 7; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      const int32_t dx = x - px, dy = y - py;
      // A quarter turn anticlockwise on screen: work (x, y) shows image (px - dy, py + dx).
      const int32_t qx = px - dy, qy = py + dx;
      EXPECT_EQ(quarter.Pixel(x, y), image.Contains(qx, qy) ? image.Pixel(qx, qy) : old.Pixel(x, y))
          << x << "," << y;
      // A half turn has cosine -65536 and sine 0. With the pivot at (4, 3) in 9x7, px - dx = 8 - x
      // and py - dy = 6 - y always land inside the image.
      EXPECT_EQ(half.Pixel(x, y), image.Pixel(px - dx, py - dy)) << x << "," << y;
    }
  }
}

TEST(RotateImage, OffsetsAreFlooredNotTruncated) {
  // At 45 degrees sine and cosine become 46340 / 65536. One pixel left of the
  // pivot the offsets are -46340 / 65536 each, which floor to -1 (truncation
  // would give 0 and pick the pivot pixel itself).
  const Bitmap32 image = TaggedPicture(5, 5, kNewTag);
  Bitmap32 work = TaggedPicture(5, 5, kOldTag);
  RotateImage(work, image, 2, kPi / 4, 2);
  EXPECT_EQ(work.Pixel(1, 2), image.Pixel(1, 1));
  EXPECT_EQ(work.Pixel(3, 2), image.Pixel(2, 2));  // +46340 / 65536 floors to 0
  EXPECT_EQ(work.Pixel(2, 2), image.Pixel(2, 2));
}

TEST(RotateImage, MatchesThePixelByPixelDefinition) {
  struct Case {
    int32_t w, h, px, py;
    double angle;
  };
  // The cases cover pivots just outside an edge or far away, one-pixel and very wide bitmaps,
  // angles close to 0, close to a quarter turn and beyond, and negative angles.
  const Case cases[] = {
      {31, 17, -1, 17, kPi / 2 * 0.37},
      {31, 17, -1, -1, -kPi / 2 * 0.81},
      {17, 31, 17, 31, -kPi / 2 * 0.05},
      {17, 31, 17, -1, kPi / 2 * 0.99},
      {23, 23, 11, 11, 2.5},
      {23, 9, 40, -30, -1.2},
      {1, 1, 0, 0, 0.7},
      {23, 9, 20000, 5, 0.0002},
      {9000, 2, 4500, 1, 0.3},
      {40, 3, 20, 1, kPi},
      {13, 29, -5, 40, 3 * kPi / 2},
      {37, 23, -1, 23, kPi / 2 * 0.3},
      {101, 59, 101, -1, kPi / 2 * 0.1},
  };
  // The active SIMD level is saved here and restored after the loop, so later tests run at the
  // level they expect. Levels the machine does not support are skipped.
  const SimdLevel active = ActiveSimdLevel();
  for (const SimdLevel level : {SimdLevel::kBaseline, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
    if (level > SupportedSimdLevel()) continue;
    SetSimdLevel(level);
    for (const Case& c : cases) {
      const Bitmap32 image = TaggedPicture(c.w, c.h, kNewTag);
      const Bitmap32 old = TaggedPicture(c.w, c.h, kOldTag);
      Bitmap32 work = old;
      RotateImage(work, image, c.px, c.angle, c.py);
      EXPECT_EQ(work, ReferenceRotate(old, image, c.px, c.angle, c.py))
          << c.w << "x" << c.h << " pivot " << c.px << "," << c.py << " angle " << c.angle << " at "
          << SimdLevelName(level);
    }
  }
  SetSimdLevel(active);
}

TEST(RotateImage, EmptyBitmapsAndNonFiniteAnglesDrawNothing) {
  Bitmap32 empty;
  // An empty work bitmap gets no pixels and stays empty.
  RotateImage(empty, Bitmap32(3, 3), 0, 1.0, 0);
  EXPECT_TRUE(empty.Empty());
  const Bitmap32 old = TaggedPicture(4, 4, kOldTag);
  Bitmap32 work = old;
  // A NaN angle has to leave every old pixel in place.
  RotateImage(work, TaggedPicture(4, 4, kNewTag), 1, std::nan(""), 1);
  EXPECT_EQ(work, old);
}

}  // namespace
}  // namespace kv
