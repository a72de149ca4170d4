/*
 * Builds a table holding only what AddPivotEffects adds and checks effects 121 to 124 on three odd
 * sizes. At P = 0 the old picture must be untouched, and at P = 100 the new picture must be exact.
 * At P = 75 the corner named for each effect must already show the new picture while the opposite
 * corner still holds the old one.
 */
#include <gtest/gtest.h>

#include "saver/effects/effect.h"
#include "saver/effects/effect_families.h"
#include "tests/effects/effect_test_support.h"

namespace kv {
namespace {

using test::kNewTag;
using test::kOldTag;
using test::TaggedPicture;

class PivotEffects : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {
 protected:
  // Each test gets a fresh table from its fixture instance, and Run calls only the entries that
  // AddPivotEffects fills.
  PivotEffects() { AddPivotEffects(table_); }
  Bitmap32 Run(int32_t n, const Bitmap32& old, const Bitmap32& image, int32_t P) const {
    Bitmap32 work = old;
    // Extents come from the old picture's size, the same way TaggedStep derives them.
    const EffectExtents e = ComputeExtents(old.Width(), old.Height(), P);
    table_[n](work, image, old.Width(), old.Height(), e.X, e.Y, P);
    return work;
  }
  EffectProcTable table_{};
};

TEST_P(PivotEffects, StartHiddenAndEndAsTheNewPicture) {
  const auto [w, h] = GetParam();
  const Bitmap32 old = TaggedPicture(w, h, kOldTag);
  const Bitmap32 image = TaggedPicture(w, h, kNewTag);
  for (int32_t n = 121; n <= 124; ++n) {
    EXPECT_EQ(Run(n, old, image, 0), old) << "effect " << n;
    EXPECT_EQ(Run(n, old, image, 100), image) << "effect " << n;  // the turn is then the identity
  }
}

TEST_P(PivotEffects, PictureSwingsInFromTheNamedCorner) {
  const auto [w, h] = GetParam();
  const Bitmap32 old = TaggedPicture(w, h, kOldTag);
  const Bitmap32 image = TaggedPicture(w, h, kNewTag);
  struct Corner {
    int32_t n;
    int32_t nearX, nearY;  // shows the new picture at P = 75
    int32_t farX, farY;    // still the old one
  };
  const Corner corners[] = {
      {121, 0, 0, w - 1, h - 1},  // top left
      {122, 0, h - 1, w - 1, 0},  // bottom left
      {123, w - 1, 0, 0, h - 1},  // top right
      {124, w - 1, h - 1, 0, 0},  // bottom right
  };
  for (const Corner& c : corners) {
    const Bitmap32 work = Run(c.n, old, image, 75);
    // Only the tag byte is checked, because the picture is still turned at P = 75 and which new
    // pixel lands in the corner is not pinned.
    EXPECT_EQ(work.Pixel(c.nearX, c.nearY) >> 24, 0xFFu) << "effect " << c.n;
    EXPECT_EQ(work.Pixel(c.farX, c.farY), old.Pixel(c.farX, c.farY)) << "effect " << c.n;
  }
}

INSTANTIATE_TEST_SUITE_P(OddSizes, PivotEffects,
                         ::testing::Values(std::pair{61, 41}, std::pair{41, 61}, std::pair{33, 33}));

}  // namespace
}  // namespace kv
