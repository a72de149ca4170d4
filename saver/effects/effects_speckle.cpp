// The speckle family: a solid edge with a fringe of loose cells before it.

#include "saver/effects/effect_families.h"
#include "saver/effects/effect_support.h"
#include "saver/effects/speckle_region.h"

namespace kv {
namespace {

// Speckle(X, Y; rows K, columns M). At P >= 100 the region is still made,
// for its random draws (see RunEffect).
template <int32_t K, int32_t M>
void Speckle(KV_EFFECT_ARGS) {
  const Region region = SpeckleRegion(W, H, X, Y, K, M);
  if (P < 100) CopyThroughRegion(work, image, region);
}

}  // namespace

void AddSpeckleEffects(EffectProcTable& t) {
  SetRandomEdgeEffect<Speckle<1, 0>>(t, 125);
  SetRandomEdgeEffect<Speckle<2, 0>>(t, 126);
  SetRandomEdgeEffect<Speckle<0, 1>>(t, 127);
  SetRandomEdgeEffect<Speckle<0, 2>>(t, 128);
}

}  // namespace kv
