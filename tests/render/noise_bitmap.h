#pragma once

#include <random>

#include "image/bitmap32.h"

namespace kv::testing {

// A picture of random pixels, alpha included.
inline Bitmap32 Noise(int32_t w, int32_t h, std::mt19937& rng) {
  Bitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, static_cast<uint32_t>(rng()));
  return b;
}

}  // namespace kv::testing
