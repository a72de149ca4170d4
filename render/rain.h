#pragma once

#include <cstdint>
#include <vector>

#include "image/bitmap32.h"
#include "render/particle_system.h"

namespace kv {

// Slanted rain: drops placed at random in a layer, moved by the elapsed time
// along a direction, wrapped around its edges and drawn as two-part streaks.
class TRain : public TParticleSystem {
 public:
  struct TDrop {
    double x = 0;
    double y = 0;
    int32_t size = 2;    // 2 to 4
    int32_t length = 1;  // length factor, 1 to 4
  };

  // Sizes the drop array to the count and places every drop at random.
  void Init();
  // Inputs of the next StepAndDraw: SpeedScale index, elapsed milliseconds,
  // direction angle in degrees (90 = straight down), scene speed in per cent,
  // streak length and opacity, both in tenths.
  void SetStepInputs(int32_t speedIndex, int32_t dt, int32_t angle, int32_t speedPercent,
                     int32_t streakLength, int32_t opacity);
  // Moves every drop, then draws all of them into the layer.
  void StepAndDraw();

  const std::vector<TDrop>& Drops() const { return drops_; }
  std::vector<TDrop>& Drops() { return drops_; }

 private:
  // Where a drop was drawn: the tail from (x0, y0) to (xm, ym) and the head
  // from there to (xe, ye), and the drop's size.
  struct TStreak {
    int32_t x0, y0, xm, ym, xe, ye;
    int32_t size;
  };

  TStreak StreakOf(const TDrop& drop, double cosA, double streak) const;

  std::vector<TDrop> drops_;
  int32_t speedIndex_ = 0;
  int32_t dt_ = 0;
  int32_t angle_ = 90;
  int32_t speedPercent_ = 100;
  int32_t streakLength_ = 0;
  int32_t opacity_ = 0;
};

}  // namespace kv
