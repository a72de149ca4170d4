/*
 * Plain scalar cross-fade: one masked multiply blends red and blue together, another blends green,
 * and alpha is copied from work.
 */
#include "bench/effects/native_blend.h"

namespace kv::bench {

void NativeBlend(uint32_t* __restrict work, const uint32_t* __restrict image, size_t pixels, uint32_t a) {
  const uint32_t keep = 256 - a;
  for (size_t k = 0; k < pixels; ++k) {
    const uint32_t w = work[k];
    const uint32_t i = image[k];
    // Each red or blue sum is at most 255 * 256, so it stays within its own 16 bits.
    const uint32_t rb = (((w & 0xFF00FFu) * keep + (i & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
    const uint32_t g = (((w & 0xFF00u) * keep + (i & 0xFF00u) * a) >> 8) & 0xFF00u;
    work[k] = (w & 0xFF000000u) | rb | g;
  }
}

}  // namespace kv::bench
