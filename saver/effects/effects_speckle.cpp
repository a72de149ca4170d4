// The speckle family: a solid edge with a fringe of loose cells before it.

#include "saver/effects/effect_families.h"
#include "saver/effects/effect_support.h"
#include "saver/effects/speckle_region.h"

namespace kv {
namespace {

// Speckle(X, Y; rows K, columns M).
template <int32_t K, int32_t M>
constexpr TEffectProc Speckle = BandEffect<SpeckleRegion, 1, 1, K, M>;

}  // namespace

void AddSpeckleEffects(EffectProcTable& t) {
  SetRandomEdgeEffect<Speckle<1, 0>>(t, 125);
  SetRandomEdgeEffect<Speckle<2, 0>>(t, 126);
  SetRandomEdgeEffect<Speckle<0, 1>>(t, 127);
  SetRandomEdgeEffect<Speckle<0, 2>>(t, 128);
}

}  // namespace kv
