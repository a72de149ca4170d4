/*
 * Scales base alpha by an opacity given in tenths, rounds half to even and clamps to 0..255.
 */
#include "render/alpha_blend.h"

#include <algorithm>

#include "base/rounding.h"

namespace kv {

int32_t ParticleAlpha(int32_t base, int32_t opacity) {
  const int64_t product = static_cast<int64_t>(base) * opacity * 10;
  return std::clamp(RoundHalfEven(static_cast<double>(product) / 100.0), 0, 255);
}

}  // namespace kv
