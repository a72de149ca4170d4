/*
 * Moves and draws rain in the shared particle layer. Init sizes the drop array and scatters the
 * drops. SetStepInputs stores the settings that StepAndDraw reads, so they must be set before a
 * step. StepAndDraw moves each drop, wraps it at the edges, then blends a tail line and a head
 * line per drop through BlendCovering, so the base class can put the covered pixels back.
 */
#include "render/rain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/random.h"
#include "base/rounding.h"
#include "render/alpha_blend.h"
#include "render/line_drawing.h"

namespace kv {

void TRain::Init() {
  drops_.resize(static_cast<size_t>(count_));
  const int32_t w = LayerWidth();
  const int32_t h = LayerHeight();
  for (TDrop& d : drops_) {
    d.x = Random(w);
    d.y = Random(h);
    d.size = 2 + Random(3);
    d.length = 1 + Random(4);
  }
}

void TRain::SetStepInputs(int32_t speedIndex, int32_t dt, int32_t angle, int32_t speedPercent,
                          int32_t streakLength, int32_t opacity) {
  speedIndex_ = speedIndex;
  dt_ = dt;
  angle_ = angle;
  speedPercent_ = speedPercent;
  streakLength_ = streakLength;
  opacity_ = opacity;
}

void TRain::StepAndDraw() {
  if (!layer_) return;
  const int32_t w = layer_->Width();
  const int32_t h = layer_->Height();
  // With 50 ms as the unit, a 100 ms step at a table entry of 100 and 100 per cent gives s = 2.
  const double s = StepUnit(dt_, 50.0, speedIndex_, speedPercent_);
  const double cosA = std::cos(angle_ * (std::numbers::pi / 180.0));
  for (TDrop& d : drops_) {
    const double y0 = d.y;
    d.y = d.y + d.size * s * 3;
    // The sideways move is the fall times cos of the angle, so at 90 degrees drops fall almost
    // straight down.
    d.x = d.x + cosA * (d.y - y0);
    // A drop more than 20 pixels past either side re-enters at a random offset beyond the other
    // side. Vertically only the bottom wraps, back above the top.
    if (d.x < -20) {
      d.x = w + Random(100);
    } else if (d.x > w + 20) {
      d.x = -Random(100);
    }
    // The clamp keeps size a valid index into the per-size tables, even when Drops() has been
    // edited.
    d.size = std::clamp(d.size, 2, 4);
    if (d.y > h + 20) d.y = -Random(100);
  }
  const double streak = streakLength_ / 10.0;
  // A streak runs at most 4 x 4 x streak rows down (or up), one pixel a row
  // or fewer rows than columns; clipped to the layer, each of its two parts
  // covers at most one pixel per column or row.
  const double rows = std::min(std::abs(16.0 * streak), static_cast<double>(std::max(w, h)));
  StartCovering(drops_.size() * (2 * static_cast<size_t>(rows) + 4));
  // Grey, tail alpha and head alpha of sizes 2, 3 and 4 at this step's opacity.
  std::array<uint32_t, 3> color{};
  std::array<int32_t, 3> tailAlpha{}, headAlpha{};
  for (int32_t size = 2; size <= 4; ++size) {
    const size_t i = static_cast<size_t>(size - 2);
    // Grey is 218, 227 and 255 for sizes 2, 3 and 4. Tail alpha inputs are 90, 110 and 130, and
    // head alpha inputs are 195, 215 and 235.
    const uint32_t g = static_cast<uint32_t>(200 + 55 / (5 - size));
    color[i] = 0xFF000000u | (g << 16) | (g << 8) | g;
    tailAlpha[i] = ParticleAlpha(150 - 20 * (5 - size), opacity_);
    headAlpha[i] = ParticleAlpha(255 - 20 * (5 - size), opacity_);
  }
  for (const TDrop& drop : drops_) {
    const TStreak d = StreakOf(drop, cosA, streak);
    const size_t i = static_cast<size_t>(d.size - 2);
    auto blend = [&](int32_t alpha) {
      // Alpha is captured by value, so each WalkLine gets a plotter bound to its own alpha.
      return [&, alpha](int32_t x, int32_t y) { BlendCovering(x, y, color[i], alpha); };
    };
    // Because WalkLine leaves out end points, the midpoint is drawn once, by the head, and the
    // streak's last point is never drawn.
    WalkLine(w, h, d.x0, d.y0, d.xm, d.ym, blend(tailAlpha[i]));
    WalkLine(w, h, d.xm, d.ym, d.xe, d.ye, blend(headAlpha[i]));
  }
}

TRain::TStreak TRain::StreakOf(const TDrop& drop, double cosA, double streak) const {
  TStreak s;
  s.size = std::clamp(drop.size, 2, 4);
  s.x0 = RoundHalfEven(drop.x);
  s.y0 = RoundHalfEven(drop.y);
  // Length 2, size 3 and streakLength 20 put the end 2 * 3 * 2 = 12 rows below the drop, shifted
  // sideways by cosA times that.
  s.ye = RoundHalfEven(drop.length * s.size * streak + s.y0);
  s.xe = RoundHalfEven(cosA * (static_cast<double>(s.ye) - s.y0) + s.x0);
  // The midpoint lies 6/8 of the way along, with the difference taken in 64 bits, so a 12-row
  // streak puts ym 9 rows below y0.
  s.xm = RoundHalfEven(s.x0 + static_cast<double>((static_cast<int64_t>(s.xe) - s.x0) * 6) / 8);
  s.ym = RoundHalfEven(s.y0 + static_cast<double>((static_cast<int64_t>(s.ye) - s.y0) * 6) / 8);
  return s;
}

}  // namespace kv
