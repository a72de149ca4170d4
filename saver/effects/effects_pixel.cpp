// The pixel family: cross-fade, pixelate, and the seeded random pixels and
// bars, working on the pixel memory directly.

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/random.h"
#include "base/rounding.h"
#include "render/simd_level.h"
#include "saver/effects/blend_rect.h"
#include "saver/effects/effect_families.h"
#include "saver/effects/effect_support.h"

namespace kv {
namespace {

// The program-wide generator, stepped locally inside a ScopedRandSeed: the
// same sequence as Random(), without a call per pixel.
class LocalRandom {
 public:
  static constexpr uint32_t kMultiplier = 134775813u;

  LocalRandom() : seed_(RandSeed()) {}
  uint32_t Next(uint32_t n) {
    seed_ = seed_ * kMultiplier + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
  }
  uint32_t Seed() const { return seed_; }

 private:
  uint32_t seed_;
};

// The generator k + 1 steps ahead of seed s is mul[k] * s + add[k].
struct JumpTable {
  explicit JumpTable(int32_t steps) : mul(static_cast<size_t>(steps)), add(static_cast<size_t>(steps)) {
    uint32_t m = 1;
    uint32_t c = 0;
    for (size_t k = 0; k < mul.size(); ++k) {
      m *= LocalRandom::kMultiplier;
      c = c * LocalRandom::kMultiplier + 1u;
      mul[k] = m;
      add[k] = c;
    }
  }
  std::vector<uint32_t> mul;
  std::vector<uint32_t> add;
};

// What the seeded pixel effects share: the generator seeded with W + H (the
// program-wide seed is restored afterwards), the part of W x H inside both
// bitmaps, and P as the bound for draws out of 100.
struct SeededStep {
  SeededStep(const Bitmap32& work, const Bitmap32& image, int32_t W, int32_t H, int32_t P)
      : seed(static_cast<uint32_t>(W) + static_cast<uint32_t>(H)),
        w(std::clamp(W, 0, std::min(work.Width(), image.Width()))),
        h(std::clamp(H, 0, std::min(work.Height(), image.Height()))),
        p(static_cast<uint32_t>(std::max(P, 0))) {}
  ScopedRandSeed seed;
  LocalRandom random;  // after `seed`: starts from it
  int32_t w;
  int32_t h;
  uint32_t p;
};

// The pixel of `in` where `keep` is all ones, else the one of `out`.
inline uint32_t Select(uint32_t out, uint32_t in, uint32_t keep) { return (in & keep) | (out & ~keep); }

void Fade(KV_EFFECT_ARGS) { BlendRect(work, image, P, 0, 0, W, H); }

void Pixelate(KV_EFFECT_ARGS) {
  int32_t k;
  int32_t ex;
  int32_t ey;
  if (P <= 50) {
    k = 180 - MulDiv(P, 82, 50);
    ex = X;
    ey = Y;
  } else {
    k = MulDiv(P - 100, 82, 50) + 180;
    ex = W - X;
    ey = H - Y;
  }
  const int32_t xs = MulDiv(ex, k, 100);
  const int32_t ys = MulDiv(ey, k, 100);
  const int32_t sw = std::max(W - 2 * xs, 2);
  const int32_t sh = std::max(H - 2 * ys, 2);
  bool from_work = P <= 50;
  if (P > 40 && P < 60) {
    BlendRect(work, image, 5 * P - 200, xs, ys, sw, sh);
    from_work = true;
  }
  if (from_work) {
    SelfStretchBlock(work, -2 * xs, -2 * ys, W + 4 * xs, H + 4 * ys, xs, ys, sw, sh);
  } else {
    StretchBlock(work, -2 * xs, -2 * ys, W + 4 * xs, H + 4 * ys, image, xs, ys, sw, sh);
  }
}

// Rows h - 1 down to 0 of w pixels: pixel x of a row takes the new picture
// where the generator x + 1 steps past the row's seed is below bound.
inline void DissolveRowsBody(Bitmap32& work, const Bitmap32& image, int32_t w, int32_t h,
                             const uint32_t* __restrict mul, const uint32_t* __restrict add, uint32_t seed,
                             uint32_t bound) {
  for (int32_t y = h - 1; y >= 0; --y) {
    uint32_t* __restrict out = work.Row(y);
    const uint32_t* __restrict in = image.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t drawn = mul[x] * seed + add[x];
      out[x] = Select(out[x], in[x], drawn < bound ? ~0u : 0u);
    }
    seed = mul[w - 1] * seed + add[w - 1];
  }
}
KV_SIMD_KERNEL(DissolveRows, DissolveRowsBody)

// Rows [0, h) of w pixels: pixel x takes the new picture where mask[x] is all ones.
inline void SelectColumnsBody(Bitmap32& work, const Bitmap32& image, int32_t w, int32_t h,
                              const uint32_t* __restrict mask) {
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* __restrict out = work.Row(y);
    const uint32_t* __restrict in = image.Row(y);
    for (int32_t x = 0; x < w; ++x) out[x] = Select(out[x], in[x], mask[x]);
  }
}
KV_SIMD_KERNEL(SelectColumns, SelectColumnsBody)

// Pixels visited bottom row first, each row left to right. A draw
// Next(100) < p is the generator's new seed below ceil(p * 2^32 / 100), and
// the seeds of a row follow from the one before it through a jump table, so
// the rows run without a serial chain.
void Dissolve(KV_EFFECT_ARGS) {
  SeededStep step(work, image, W, H, P);
  if (step.w == 0 || step.h == 0 || step.p == 0) return;
  const size_t bytes = static_cast<size_t>(step.w) * sizeof(uint32_t);
  if (step.p >= 100) {
    for (int32_t y = 0; y < step.h; ++y) std::memcpy(work.Row(y), image.Row(y), bytes);
    return;
  }
  const auto bound = static_cast<uint32_t>(((uint64_t{step.p} << 32) + 99) / 100);
  const JumpTable jump(step.w);
  DissolveRows(work, image, step.w, step.h, jump.mul.data(), jump.add.data(), step.random.Seed(), bound);
}

// Rows visited from the bottom row upward.
void RandomBarsHorizontal(KV_EFFECT_ARGS) {
  SeededStep step(work, image, W, H, P);
  for (int32_t y = H - 1; y >= 0; --y) {
    if (step.random.Next(100) < step.p && y < step.h) {
      std::memcpy(work.Row(y), image.Row(y), static_cast<size_t>(step.w) * sizeof(uint32_t));
    }
  }
}

// Columns visited from left to right; the chosen columns are then copied row
// by row.
void RandomBarsVertical(KV_EFFECT_ARGS) {
  SeededStep step(work, image, W, H, P);
  std::vector<uint32_t> keep(static_cast<size_t>(step.w));
  for (int32_t x = 0; x < W; ++x) {
    const bool chosen = step.random.Next(100) < step.p;
    if (x < step.w) keep[static_cast<size_t>(x)] = chosen ? ~0u : 0u;
  }
  SelectColumns(work, image, step.w, step.h, keep.data());
}

}  // namespace

void AddPixelEffects(EffectProcTable& table) {
  SetEffect<Fade>(table, 1);
  SetEffect<Pixelate>(table, 2);
  SetEffect<Dissolve>(table, 3);
  SetEffect<RandomBarsHorizontal>(table, 168);
  SetEffect<RandomBarsVertical>(table, 169);
}

}  // namespace kv
