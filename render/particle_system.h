#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/speed_scale.h"
#include "image/bitmap32.h"
#include "render/alpha_blend.h"

namespace kv {

// What snow and rain share: the borrowed layer they draw into, the particle
// count, the distance unit of one step, and the layer pixels the last step's
// blends covered, kept so that they can be put back.
class TParticleSystem {
 public:
  static constexpr int32_t kMaxCount = 1000;

  // The layer is borrowed; it must have its final size before Init.
  void SetLayer(Bitmap32* layer) { layer_ = layer; }
  // Particle count = min(n, 1000); a negative n gives none.
  void SetCount(int32_t n) { count_ = std::clamp(n, 0, kMaxCount); }
  int32_t Count() const { return count_; }
  // Gives the layer pixels that the last StepAndDraw blended their former
  // values back, the last blend first, so the layer shows again what it held
  // before that step drew.
  void Erase() {
    if (layer_) RestoreCovered(*layer_);
    covered_.clear();
  }
  // Writes what the pixels that the last StepAndDraw blended held before into
  // the same places of picture, which has the layer's size, the last blend
  // first: a copy of the layer becomes the layer as it was before that step
  // drew.
  void RestoreCovered(Bitmap32& picture) const {
    uint32_t* const bits = picture.Bits();
    for (auto it = covered_.rbegin(); it != covered_.rend(); ++it) bits[it->offset] = it->value;
  }

 protected:
  // dt / per * SpeedScale[speedIndex] / 100 * percent / 100, evaluated left
  // to right; an index outside the table takes its nearest end.
  static double StepUnit(int32_t dt, double per, int32_t speedIndex, int32_t percent) {
    const int32_t scale = SpeedScale[static_cast<size_t>(std::clamp<int32_t>(speedIndex, 0, 20))];
    return dt / per * scale / 100.0 * percent / 100.0;
  }
  int32_t LayerWidth() const { return layer_ ? layer_->Width() : 0; }
  int32_t LayerHeight() const { return layer_ ? layer_->Height() : 0; }
  // Forgets the covered pixels and makes room for `pixels` more, so that the
  // blends of a step do not allocate once the room has been made.
  void StartCovering(size_t pixels) {
    covered_.clear();
    covered_.reserve(pixels);
  }
  // Blends a colour onto layer pixel (x, y), which must lie in the layer,
  // and remembers what the pixel held.
  void BlendCovering(int32_t x, int32_t y, uint32_t color, int32_t alpha) {
    const size_t offset =
        static_cast<size_t>(y) * static_cast<size_t>(layer_->Stride()) + static_cast<size_t>(x);
    uint32_t& pixel = layer_->Bits()[offset];
    covered_.push_back({offset, pixel});
    pixel = BlendPixel(color, alpha, pixel);
  }

  int32_t count_ = 0;
  Bitmap32* layer_ = nullptr;

 private:
  struct TCovered {
    size_t offset;  // in pixels from the layer's first
    uint32_t value;
  };
  std::vector<TCovered> covered_;
};

}  // namespace kv
