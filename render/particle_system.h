#pragma once

#include <algorithm>
#include <cstdint>

#include "base/speed_scale.h"
#include "image/bitmap32.h"

namespace kv {

// What snow and rain share: the borrowed layer they draw into, the particle
// count and the distance unit of one step.
class TParticleSystem {
 public:
  static constexpr int32_t kMaxCount = 1000;

  // The layer is borrowed; it must have its final size before Init.
  void SetLayer(Bitmap32* layer) { layer_ = layer; }
  // Particle count = min(n, 1000); a negative n gives none.
  void SetCount(int32_t n) { count_ = std::clamp(n, 0, kMaxCount); }
  int32_t Count() const { return count_; }

 protected:
  // dt / per * SpeedScale[speedIndex] / 100 * percent / 100, evaluated left
  // to right; an index outside the table takes its nearest end.
  static double StepUnit(int32_t dt, double per, int32_t speedIndex, int32_t percent) {
    const int32_t scale = SpeedScale[static_cast<size_t>(std::clamp<int32_t>(speedIndex, 0, 20))];
    return dt / per * scale / 100.0 * percent / 100.0;
  }
  int32_t LayerWidth() const { return layer_ ? layer_->Width() : 0; }
  int32_t LayerHeight() const { return layer_ ? layer_->Height() : 0; }
  // True when `from` can restore the layer: both exist and have one size.
  bool CanRestoreFrom(const Bitmap32& from) const {
    return layer_ && from.Width() == layer_->Width() && from.Height() == layer_->Height();
  }

  int32_t count_ = 0;
  Bitmap32* layer_ = nullptr;
};

}  // namespace kv
