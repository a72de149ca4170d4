// Every SIMD level this CPU supports draws exactly what the baseline draws:
// the effects built on dispatched kernels, and the column gather of stretches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "base/random.h"
#include "render/simd_level.h"
#include "saver/effects/column_gather.h"
#include "saver/effects/effect.h"
#include "saver/effects/raster.h"
#include "tests/render/noise_bitmap.h"

namespace kv {
namespace {

// Runs `draw` at the baseline and at every other supported level and expects
// the same values; the active level is restored afterwards.
template <class T>
void ExpectSameOnEveryLevel(const std::function<T()>& draw, const std::string& what) {
  const SimdLevel active = ActiveSimdLevel();
  SetSimdLevel(SimdLevel::kBaseline);
  const T baseline = draw();
  for (SimdLevel level : {SimdLevel::kAvx2, SimdLevel::kAvx512}) {
    if (level > SupportedSimdLevel()) continue;
    SetSimdLevel(level);
    EXPECT_TRUE(draw() == baseline) << what << " differs at " << SimdLevelName(level);
  }
  SetSimdLevel(active);
}

std::vector<uint32_t> Pixels(const Bitmap32& b) {
  return std::vector<uint32_t>(b.Bits(), b.Bits() + static_cast<size_t>(b.Width()) * b.Height());
}

using testing::Noise;

// Fade, Pixelate (blend and stretches), Dissolve, stretches side by side
// (Expand in from sides, Quarters expand), the pivots, the random bars, the
// push and squeeze pair and a speckle effect, on odd sizes and at the
// progress values where their paths change.
TEST(SimdLevels, DispatchedEffectsMatchBaseline) {
  std::mt19937 rng(3);
  const int32_t effects[] = {1, 2, 3, 16, 59, 121, 122, 123, 124, 127, 132, 133, 168, 169};
  const std::pair<int32_t, int32_t> sizes[] = {{1, 1},   {7, 3},   {33, 17}, {67, 41},
                                               {129, 5}, {17, 90}, {301, 7}};
  const int32_t progress[] = {0, 1, 37, 45, 50, 63, 99, 100};
  for (const auto& size : sizes) {
    const int32_t w = size.first;
    const int32_t h = size.second;
    const Bitmap32 old = Noise(w, h, rng);
    const Bitmap32 image = Noise(w, h, rng);
    for (int32_t n : effects) {
      for (int32_t p : progress) {
        ExpectSameOnEveryLevel<std::vector<uint32_t>>(
            [&] {
              ScopedRandSeed seeded(42);  // speckles draw from the program-wide generator
              Bitmap32 work = old;
              const EffectExtents e = ComputeExtents(w, h, p);
              Effects()[static_cast<size_t>(n)].Proc(work, image, w, h, e.X, e.Y, p);
              return Pixels(work);
            },
            "effect " + std::to_string(n) + " at " + std::to_string(w) + "x" + std::to_string(h) + ", P " +
                std::to_string(p));
      }
    }
  }
}

// Random plans: runs that fit the vector groups and windows of every size
// (steps of up to nine source pixels), jumps that do not, skipped pixels, and
// rows just wide enough for the windows.
TEST(SimdLevels, ColumnGatherMatchesBaseline) {
  std::mt19937 rng(5);
  for (int32_t round = 0; round < 400; ++round) {
    const auto width = static_cast<int32_t>(16 + rng() % (round < 200 ? 80 : 400));
    const auto size = static_cast<size_t>(1 + rng() % 150);
    std::vector<int32_t> index(size);
    const auto scale = 1 + static_cast<int32_t>(rng() % 4);
    const auto step = round < 200 ? 1 : 1 + static_cast<int32_t>(rng() % 9);
    int32_t at = static_cast<int32_t>(rng() % static_cast<uint32_t>(width));
    for (size_t i = 0; i < size; ++i) {
      const uint32_t kind = rng() % 16;
      if (kind == 0) {
        index[i] = -1;
      } else if (kind == 1) {
        index[i] = static_cast<int32_t>(rng() % static_cast<uint32_t>(width));
      } else {
        at = (at + (rng() % static_cast<uint32_t>(scale + 1) == 0 ? 0 : step)) % width;
        index[i] = at;
      }
    }
    std::vector<uint32_t> src(static_cast<size_t>(width));
    for (auto& v : src) v = static_cast<uint32_t>(rng());
    const std::vector<uint32_t> before = [&] {
      std::vector<uint32_t> v(size);
      for (auto& x : v) x = static_cast<uint32_t>(rng());
      return v;
    }();
    ExpectSameOnEveryLevel<std::vector<uint32_t>>(
        [&] {
          // Planned at the level under test, as a stretch does.
          const ColumnGather gather(index, width);
          std::vector<uint32_t> out = before;
          gather.Draw(out.data(), src.data());
          return out;
        },
        "gather round " + std::to_string(round));
  }
}

// A row drawn within itself, each pixel reading at or after its own place,
// gets what the plain rule draws from an untouched copy of the row.
TEST(SimdLevels, ColumnGatherWithinTheRowMatchesTheRule) {
  std::mt19937 rng(9);
  for (int32_t round = 0; round < 300; ++round) {
    const auto width = static_cast<int32_t>(1 + rng() % 400);
    const auto first = static_cast<int32_t>(rng() % static_cast<uint32_t>(width));
    const auto size = static_cast<size_t>(1 + rng() % static_cast<uint32_t>(width - first));
    // How far ahead a pixel reads: close enough for every window size, or anywhere.
    const uint32_t reach = std::vector<uint32_t>{1, 8, 40, 100, 400}[rng() % 5];
    std::vector<int32_t> index(size);
    for (size_t i = 0; i < size; ++i) {
      const int32_t at = first + static_cast<int32_t>(i);
      const auto room = static_cast<uint32_t>(std::min<int64_t>(reach, width - at));
      index[i] = rng() % 16 == 0 ? -1 : at + static_cast<int32_t>(rng() % room);
    }
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (auto& v : row) v = static_cast<uint32_t>(rng());
    std::vector<uint32_t> expected = row;
    for (size_t i = 0; i < size; ++i) {
      if (index[i] >= 0) expected[static_cast<size_t>(first) + i] = row[static_cast<size_t>(index[i])];
    }
    const SimdLevel active = ActiveSimdLevel();
    for (SimdLevel level : {SimdLevel::kBaseline, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
      if (level > SupportedSimdLevel()) continue;
      SetSimdLevel(level);
      const ColumnGather gather(index, width);
      std::vector<uint32_t> drawn = row;
      gather.Draw(drawn.data() + first, drawn.data());
      EXPECT_EQ(drawn, expected) << "round " << round << " at " << SimdLevelName(level);
    }
    SetSimdLevel(active);
  }
}

// A batch of copies and stretches (mirrored, clipped, partly outside the
// source, side by side and overlapping) draws what the operations draw one
// after the other, on rows wide enough for every window.
TEST(SimdLevels, BlockBatchMatchesTheOperationsOneAfterTheOther) {
  ScopedRandSeed seed(17);
  const SimdLevel active = ActiveSimdLevel();
  for (int round = 0; round < 300; ++round) {
    const int32_t w = 1 + Random(300), h = 1 + Random(7);
    std::mt19937 rng(static_cast<uint32_t>(round));
    const Bitmap32 before = Noise(w, h, rng);
    const Bitmap32 image = Noise(std::max(1, w + Random(5) - 2), h, rng);
    struct Op {
      bool copy;
      int32_t dx, dy, dw, dh, sx, sy, sw, sh;
    };
    std::vector<Op> ops(static_cast<size_t>(1 + Random(4)));
    for (Op& op : ops) {
      op = {Random(2) == 0,
            Random(w + 8) - 4,
            Random(h + 4) - 2,
            Random(2 * w + 9) - w - 4,
            Random(2 * h + 5) - h - 2,
            Random(w + 8) - 4,
            Random(h + 4) - 2,
            Random(2 * w + 9) - w - 4,
            Random(2 * h + 5) - h - 2};
    }
    for (SimdLevel level : {SimdLevel::kBaseline, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
      if (level > SupportedSimdLevel()) continue;
      SetSimdLevel(level);
      Bitmap32 expected = before;
      Bitmap32 batched = before;
      BlockBatch batch(batched, image);
      for (const Op& op : ops) {
        if (op.copy) {
          CopyBlock(expected, op.dx, op.dy, op.dw, op.dh, image, op.sx, op.sy);
          batch.Copy(op.dx, op.dy, op.dw, op.dh, op.sx, op.sy);
        } else {
          StretchBlock(expected, op.dx, op.dy, op.dw, op.dh, image, op.sx, op.sy, op.sw, op.sh);
          batch.Stretch(op.dx, op.dy, op.dw, op.dh, op.sx, op.sy, op.sw, op.sh);
        }
      }
      batch.Draw();
      EXPECT_EQ(batched, expected) << "round " << round << " at " << SimdLevelName(level);
    }
  }
  SetSimdLevel(active);
}

}  // namespace
}  // namespace kv
