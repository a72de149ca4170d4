/*
 * Moves and draws snowflakes for TSnow. Init sizes the flake list from the count and scatters the
 * flakes, SetStepInputs stores speed, elapsed time and opacity, and StepAndDraw uses those inputs
 * to move every flake and then blend it into the layer. Each flake's size picks one of three speck
 * patterns, which are fixed offsets each with a base alpha. StepAndDraw scales those alphas once
 * per step for the current opacity. Both Init and StepAndDraw call StartCovering with the flake
 * count times the longest pattern's speck count before anything is blended.
 */
#include "render/snow.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "base/random.h"
#include "base/rounding.h"
#include "render/alpha_blend.h"

namespace kv {
namespace {

// One pixel of a flake pattern: its offset from the flake's rounded position and the alpha that
// ParticleAlpha scales.
struct TSpeck {
  int32_t dx;
  int32_t dy;
  int32_t base;  // alpha at opacity 10
};

constexpr TSpeck kSmall[] = {{0, 0, 160}, {1, 0, 60}, {0, 1, 60}};
constexpr TSpeck kMiddle[] = {{0, 0, 200},  {-1, 0, 160}, {1, 0, 160}, {0, -1, 160}, {0, 1, 160},
                              {-1, -1, 60}, {-1, 1, 60},  {1, -1, 60}, {1, 1, 60}};
constexpr TSpeck kBig[] = {{0, 0, 240},  {-1, 0, 240}, {-1, 1, 240}, {0, -1, 240}, {0, 1, 240}, {0, 2, 240},
                           {1, -1, 240}, {1, 0, 240},  {1, 1, 240},  {1, 2, 240},  {2, 0, 240}, {2, 1, 240}};

// Twelve, the speck count of kBig, the longest pattern; it sizes the per-shape alpha rows and the
// StartCovering request.
constexpr size_t kMaxSpecks = std::size(kBig);

// Shape 0, 1 or 2 of a flake of size 2, 3, or any other size.
size_t ShapeOf(int32_t size) { return size == 2 ? 0 : (size == 3 ? 1 : 2); }

const std::array<std::span<const TSpeck>, 3> kShapes = {kSmall, kMiddle, kBig};

// Calls visit(x, y, i) for every speck i of a flake at (x, y) that lies in a
// w x h layer.
template <class Visit>
void ForEachSpeck(int32_t w, int32_t h, int32_t x, int32_t y, std::span<const TSpeck> specks, Visit&& visit) {
  for (size_t i = 0; i < specks.size(); ++i) {
    // Offsets are added in 64 bits, so a flake far outside the layer cannot overflow before the
    // bounds test; specks outside are dropped, not clipped to the edge.
    const int64_t sx = static_cast<int64_t>(x) + specks[i].dx;
    const int64_t sy = static_cast<int64_t>(y) + specks[i].dy;
    if (sx >= 0 && sy >= 0 && sx < w && sy < h) visit(static_cast<int32_t>(sx), static_cast<int32_t>(sy), i);
  }
}

}  // namespace

void TSnow::Init() {
  flakes_.resize(static_cast<size_t>(count_));
  StartCovering(flakes_.size() * kMaxSpecks);
  const int32_t w = LayerWidth();
  const int32_t h = LayerHeight();
  for (TFlake& f : flakes_) {
    f.x = Random(w);
    f.y = Random(h);
    // Gives the ranges TFlake documents: drift -1, 0 or +1 and size 2 to 4.
    f.drift = 1 - Random(3);
    f.size = 2 + Random(3);
  }
}

void TSnow::SetStepInputs(int32_t speedIndex, int32_t speedPercent, int32_t dt, int32_t opacity) {
  speedIndex_ = speedIndex;
  speedPercent_ = speedPercent;
  dt_ = dt;
  opacity_ = opacity;
}

void TSnow::StepAndDraw() {
  if (!layer_) return;
  const int32_t w = layer_->Width();
  const int32_t h = layer_->Height();
  const double s = StepUnit(dt_, 70.0, speedIndex_, speedPercent_);
  for (TFlake& f : flakes_) {
    // Bigger flakes fall faster, because y advances by s times size while x advances by s times
    // drift.
    f.y = f.y + s * f.size;
    f.x = f.x + s * f.drift;
    // About one flake in twenty per step changes size by -1, 0 or +1; the clamp below keeps it in
    // 2 to 4.
    if (Random(20) == 0) f.size = f.size + Random(3) - 1;
    if (f.x < 0) {
      // A flake leaving one side re-enters past the other side at a random distance, so it drifts
      // back in.
      f.x = w + Random(50);
    } else if (f.x > w) {
      f.x = -Random(50);
    }
    f.size = std::clamp(f.size, 2, 4);
    // Past the last row a flake restarts above the top at a random height.
    if (f.y > h - 1) f.y = -Random(100);
  }
  StartCovering(flakes_.size() * kMaxSpecks);
  // The alphas of every shape's specks at this step's opacity.
  std::array<std::array<int32_t, kMaxSpecks>, kShapes.size()> alpha{};
  // ParticleAlpha runs once per speck of each shape here rather than once per flake.
  for (size_t shape = 0; shape < kShapes.size(); ++shape) {
    for (size_t i = 0; i < kShapes[shape].size(); ++i) {
      alpha[shape][i] = ParticleAlpha(kShapes[shape][i].base, opacity_);
    }
  }
  for (const TFlake& f : flakes_) {
    const size_t shape = ShapeOf(f.size);
    // Half-even rounding puts positions 2.5 and 3.5 on 2 and 4; every speck is blended as opaque
    // white.
    ForEachSpeck(w, h, RoundHalfEven(f.x), RoundHalfEven(f.y), kShapes[shape],
                 [&](int32_t x, int32_t y, size_t i) { BlendCovering(x, y, 0xFFFFFFFFu, alpha[shape][i]); });
  }
}

}  // namespace kv
