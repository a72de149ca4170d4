/*
 * Scales one 32-bit bitmap onto another of any size by nearest neighbour. SourceIndex maps each
 * target column and row to the source pixel under its centre. Columns are mapped once into a
 * table. Each target row then either gathers through that table or, when it maps to the same
 * source row as the row above, copies that finished row.
 */
#include "render/stretch_to_fit.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv {
namespace {

// Takes the centre (i + 0.5) * source / target, floored; e.g. source 3, target 2 gives 3 / 4 = 0
// and 9 / 4 = 2. The 64-bit product keeps the result in [0, sourceSize) for i in [0, targetSize).
int32_t SourceIndex(int32_t i, int32_t sourceSize, int32_t targetSize) {
  return static_cast<int32_t>(((2 * int64_t{i} + 1) * sourceSize) / (2 * int64_t{targetSize}));
}

// out[x] = src[columns[x]] for one row.
void GatherRow(const uint32_t* __restrict src, const int32_t* __restrict columns, uint32_t* __restrict out,
               int32_t width) {
  int32_t x = 0;
#if defined(__SSE2__)
  // Four pixels to a store: the loop is bound by the number of stores.
  for (; x + 4 <= width; x += 4) {
    // Each pair of lookups is interleaved into the low lanes, then the two pairs are joined in x
    // to x + 3 order.
    const __m128i lo = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(src[columns[x]])),
                                          _mm_cvtsi32_si128(static_cast<int32_t>(src[columns[x + 1]])));
    const __m128i hi = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(src[columns[x + 2]])),
                                          _mm_cvtsi32_si128(static_cast<int32_t>(src[columns[x + 3]])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi64(lo, hi));
  }
#endif
  // Handles the last pixels, or every pixel without SSE2.
  for (; x < width; ++x) out[x] = src[columns[x]];
}

}  // namespace

void StretchToFit(const Bitmap32& source, Bitmap32& target) {
  // If either bitmap is empty, nothing is written.
  if (source.Empty() || target.Empty()) return;
  const int32_t width = target.Width();
  std::vector<int32_t> columns(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) columns[static_cast<size_t>(x)] = SourceIndex(x, source.Width(), width);
  // -1 matches no source row, so row 0 is always gathered and row y - 1 is read only after it has
  // been made.
  int32_t previous = -1;
  for (int32_t y = 0; y < target.Height(); ++y) {
    const int32_t sy = SourceIndex(y, source.Height(), target.Height());
    uint32_t* out = target.Row(y);
    if (sy == previous) {  // the same source row: repeat the row just made
      std::memcpy(out, target.Row(y - 1), static_cast<size_t>(width) * sizeof(uint32_t));
      continue;
    }
    GatherRow(source.Row(sy), columns.data(), out, width);
    previous = sy;
  }
}

}  // namespace kv
