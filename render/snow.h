#pragma once

#include <cstdint>
#include <vector>

#include "image/bitmap32.h"
#include "render/particle_system.h"

namespace kv {

// Falling snow: flakes placed at random in a layer, moved by the elapsed time,
// wrapped around its edges and alpha-blended into it as white specks.
class TSnow : public TParticleSystem {
 public:
  struct TFlake {
    double x = 0;
    double y = 0;
    int32_t size = 2;   // 2 to 4
    int32_t drift = 0;  // -1, 0 or +1
  };

  // Sizes the flake array to the count and places every flake at random.
  void Init();
  // Inputs of the next StepAndDraw: SpeedScale index, scene speed in per
  // cent, elapsed milliseconds and opacity in tenths.
  void SetStepInputs(int32_t speedIndex, int32_t speedPercent, int32_t dt, int32_t opacity);
  // Moves every flake, then draws all of them into the layer.
  void StepAndDraw();

  const std::vector<TFlake>& Flakes() const { return flakes_; }
  std::vector<TFlake>& Flakes() { return flakes_; }

 private:
  std::vector<TFlake> flakes_;
  int32_t speedIndex_ = 0;
  int32_t speedPercent_ = 100;
  int32_t dt_ = 0;
  int32_t opacity_ = 0;
};

}  // namespace kv
