// The uneven shred family: thin bands with jittered lengths reveal the new
// picture; the jitter changes at every step.

#include "saver/effects/effect_families.h"
#include "saver/effects/effect_support.h"
#include "saver/effects/shred_region.h"

namespace kv {
namespace {

// Shred(ax * X, by * Y; rows K, columns M).
template <int32_t ax, int32_t by, int32_t K, int32_t M>
constexpr TEffectProc Shred = BandEffect<ShredRegion, ax, by, K, M>;

}  // namespace

void AddShredEffects(EffectProcTable& t) {
  SetRandomEdgeEffect<Shred<1, 0, 1, 0>>(t, 68);
  SetRandomEdgeEffect<Shred<1, 0, 2, 0>>(t, 69);
  SetRandomEdgeEffect<Shred<1, 0, 3, 0>>(t, 70);
  SetRandomEdgeEffect<Shred<1, 0, 4, 0>>(t, 71);
  SetRandomEdgeEffect<Shred<0, 1, 0, 1>>(t, 79);
  SetRandomEdgeEffect<Shred<0, 1, 0, 2>>(t, 80);
  SetRandomEdgeEffect<Shred<0, 1, 0, 3>>(t, 81);
  SetRandomEdgeEffect<Shred<0, 1, 0, 4>>(t, 82);
  SetRandomEdgeEffect<Shred<1, 1, 1, 1>>(t, 103);
  SetRandomEdgeEffect<Shred<1, 1, 1, 2>>(t, 104);
  SetRandomEdgeEffect<Shred<1, 1, 2, 1>>(t, 105);
  SetRandomEdgeEffect<Shred<1, 1, 2, 2>>(t, 106);
  SetRandomEdgeEffect<Shred<1, 1, 1, 3>>(t, 107);
  SetRandomEdgeEffect<Shred<1, 1, 2, 3>>(t, 108);
  SetRandomEdgeEffect<Shred<1, 1, 3, 1>>(t, 109);
  SetRandomEdgeEffect<Shred<1, 1, 3, 2>>(t, 110);
  SetRandomEdgeEffect<Shred<1, 1, 3, 3>>(t, 111);
  SetRandomEdgeEffect<Shred<1, 1, 4, 4>>(t, 112);
}

}  // namespace kv
