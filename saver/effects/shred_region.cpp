#include "saver/effects/shred_region.h"

#include <algorithm>

#include "base/random.h"

namespace kv {
namespace {

// One pass of bands `t` thick across `across`, the last band reaching `rest`
// further; each band's length r along `along` is the extent with jitter of a
// tenth of `along` while the extent is below it. add(lo, hi, top, bottom)
// takes a span along the bands and the band's own extent.
template <class Add>
void ShredPass(int32_t kind, int32_t extent, int32_t along, int32_t across, int32_t t, int32_t rest,
               Add add) {
  const int32_t j = extent < along ? along / 10 : 0;
  for (int32_t p = 0; p < across; p += t) {
    const int32_t r = extent - j + Random(2 * j);
    const int32_t b = p + t + rest;
    const int32_t q = r / 2;
    switch (kind) {
      case 1:
        add(along - r, along, p, b);
        break;
      case 2:
        add(0, r, p, b);
        break;
      case 3:
        add(along / 2 - q, along / 2, p, b);
        add(along / 2, along / 2 + q, p, b);
        break;
      case 4:
        add(along - q, along, p, b);
        add(0, q, p, b);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void ShredRegion(TComplexRegion& region, int32_t W, int32_t H, int32_t A, int32_t B, int32_t rows,
                 int32_t columns) {
  const int32_t t = std::min(W, H) / 200 + 1;
  if (rows != 0) {
    ShredPass(rows, A, W, H, t, H % t, [&](int32_t lo, int32_t hi, int32_t top, int32_t bottom) {
      region.AddRect(lo, top, hi, bottom);
    });
  }
  if (columns != 0) {
    ShredPass(columns, B, H, W, t, W % t, [&](int32_t lo, int32_t hi, int32_t left, int32_t right) {
      region.AddRect(left, lo, right, hi);
    });
  }
}

}  // namespace kv
