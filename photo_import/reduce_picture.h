#pragma once

#include <cstdint>

#include "image/bitmap32.h"

namespace kv {

struct FitSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The largest size with the picture's proportions within max_width x
// max_height, never larger than the picture itself (at least 1 x 1).
FitSize FitWithin(int32_t width, int32_t height, int32_t max_width, int32_t max_height);

// The picture reduced to width x height with a Catmull-Rom filter widened by
// the reduction (each output pixel weighs every source pixel it covers), so
// fine detail neither aliases nor blurs; reductions beyond a factor of four
// average whole blocks first. Opaque pictures only.
Bitmap32 ReducePicture(const Bitmap32& picture, int32_t width, int32_t height);

}  // namespace kv
