#include "render/smooth_resize.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kv {
namespace {

// Every blend here is, per 8-bit channel, (a * (256 - w) + b * w + 128) >> 8
// with w in 0..256, computed as a * 256 + (b - a) * w + 128: in 16-bit lanes
// the wrap-around of the middle terms cancels out, as the result fits.
inline uint32_t BlendChannel(uint32_t a, uint32_t b, uint32_t w) {
  return (a * 256 + (b - a) * w + 128) >> 8 & 0xFFu;
}

// One output coordinate: the lower source index, the upper one and the
// weight (0..256) of the upper. The source position of the output pixel
// centre is taken in 24.8 fixed point.
struct Tap {
  int32_t lo;
  int32_t hi;
  uint32_t weight;
};

std::vector<Tap> Taps(int32_t sourceSize, int32_t targetSize) {
  std::vector<Tap> taps(static_cast<size_t>(targetSize));
  for (int32_t i = 0; i < targetSize; ++i) {
    int64_t pos = ((2 * int64_t{i} + 1) * sourceSize * 256) / (2 * int64_t{targetSize}) - 128;
    pos = std::clamp<int64_t>(pos, 0, int64_t{sourceSize - 1} * 256);
    const auto lo = static_cast<int32_t>(pos >> 8);
    taps[static_cast<size_t>(i)] = {lo, std::min(lo + 1, sourceSize - 1), static_cast<uint32_t>(pos & 0xFF)};
  }
  return taps;
}

// The horizontal taps as pairs of neighbours: column `left[x]` and the next
// one, the next weighted by weight[4 x .. 4 x + 3] (once per channel). A tap
// on the last column becomes its left neighbour with weight 256, the same
// value; a source one pixel wide has no neighbour (next = 0).
struct Columns {
  std::vector<int32_t> left;
  std::vector<uint16_t> weight;
  int32_t next = 1;
};

Columns ColumnPairs(int32_t sourceWidth, int32_t targetWidth) {
  Columns c;
  c.next = sourceWidth > 1 ? 1 : 0;
  c.left.resize(static_cast<size_t>(targetWidth));
  c.weight.resize(static_cast<size_t>(targetWidth) * 4);
  const std::vector<Tap> taps = Taps(sourceWidth, targetWidth);
  for (size_t x = 0; x < taps.size(); ++x) {
    Tap t = taps[x];
    if (t.lo == t.hi && c.next == 1) t = {t.lo - 1, t.lo, 256};
    c.left[x] = t.lo;
    std::fill_n(c.weight.data() + 4 * x, 4, static_cast<uint16_t>(t.weight));
  }
  return c;
}

// One source row scaled to the target width: four 16-bit channels a pixel,
// from output column `x` on.
void ScaleRow(const uint32_t* __restrict src, const Columns& c, uint16_t* __restrict out, int32_t x) {
  const auto width = static_cast<int32_t>(c.left.size());
  const int32_t* left = c.left.data();
  const uint16_t* weight = c.weight.data();
#if defined(__x86_64__)
  if (c.next == 1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    for (; x + 2 <= width; x += 2) {
      // Pixels left and left + 1 of two output columns, widened to 16 bits.
      const __m128i p0 =
          _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + left[x])), zero);
      const __m128i p1 =
          _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + left[x + 1])), zero);
      const __m128i a = _mm_unpacklo_epi64(p0, p1);
      const __m128i b = _mm_unpackhi_epi64(p0, p1);
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + 4 * x));
      __m128i s = _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w));
      s = _mm_srli_epi16(_mm_add_epi16(s, half), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), s);
    }
  }
#endif
  for (; x < width; ++x) {
    const uint32_t a = src[left[x]];
    const uint32_t b = src[left[x] + c.next];
    const uint32_t w = weight[4 * x];
    for (int shift = 0, k = 0; k < 4; shift += 8, ++k) {
      out[4 * x + k] = static_cast<uint16_t>(BlendChannel(a >> shift & 0xFFu, b >> shift & 0xFFu, w));
    }
  }
}

// Two scaled rows blended with the row weight into opaque output pixels,
// from column `x` on.
void BlendRows(const uint16_t* __restrict a, const uint16_t* __restrict b, uint32_t w,
               uint32_t* __restrict out, int32_t width, int32_t x) {
#if defined(__x86_64__)
  const __m128i half = _mm_set1_epi16(128);
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(w));
  const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  for (; x + 4 <= width; x += 4) {
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * x));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * x + 8));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * x));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * x + 8));
    __m128i s0 = _mm_add_epi16(_mm_slli_epi16(a0, 8), _mm_mullo_epi16(_mm_sub_epi16(b0, a0), weight));
    __m128i s1 = _mm_add_epi16(_mm_slli_epi16(a1, 8), _mm_mullo_epi16(_mm_sub_epi16(b1, a1), weight));
    s0 = _mm_srli_epi16(_mm_add_epi16(s0, half), 8);
    s1 = _mm_srli_epi16(_mm_add_epi16(s1, half), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(s0, s1), opaque));
  }
#endif
  for (; x < width; ++x) {
    uint32_t pixel = 0xFF000000u;
    for (int k = 0; k < 3; ++k) pixel |= BlendChannel(a[4 * x + k], b[4 * x + k], w) << (8 * k);
    out[x] = pixel;
  }
}

#if defined(__x86_64__)
// The same two steps on eight 16-bit lanes more at a time (AVX2; the AVX-512
// level uses them too).
__attribute__((target("avx2"))) void ScaleRowAvx2(const uint32_t* __restrict src, const Columns& c,
                                                  uint16_t* __restrict out, int32_t x) {
  const auto width = static_cast<int32_t>(c.left.size());
  const int32_t* left = c.left.data();
  const uint16_t* weight = c.weight.data();
  if (c.next == 1) {
    const __m256i half = _mm256_set1_epi16(128);
    for (; x + 4 <= width; x += 4) {
      // Pixels left and left + 1 of four output columns; columns 0 and 2 go
      // to the low lanes, so that the unpacks give the columns in order.
      const auto pair = [&](int32_t i) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + left[x + i]));
      };
      const __m256i even = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(0), pair(2)));
      const __m256i odd = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(pair(1), pair(3)));
      const __m256i a = _mm256_unpacklo_epi64(even, odd);
      const __m256i b = _mm256_unpackhi_epi64(even, odd);
      const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + 4 * x));
      __m256i s = _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
      s = _mm256_srli_epi16(_mm256_add_epi16(s, half), 8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), s);
    }
  }
  ScaleRow(src, c, out, x);
}

// Four pixels of the two rows at 16-bit channels a and b, blended.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendFour(const uint16_t* a, const uint16_t* b,
                                                                        __m256i weight) {
  const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
  const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
  const __m256i s = _mm256_add_epi16(_mm256_slli_epi16(upper, 8),
                                     _mm256_mullo_epi16(_mm256_sub_epi16(lower, upper), weight));
  return _mm256_srli_epi16(_mm256_add_epi16(s, _mm256_set1_epi16(128)), 8);
}

__attribute__((target("avx2"))) void BlendRowsAvx2(const uint16_t* __restrict a, const uint16_t* __restrict b,
                                                   uint32_t w, uint32_t* __restrict out, int32_t width,
                                                   int32_t x) {
  const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>(w));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
  for (; x + 8 <= width; x += 8) {
    const __m256i first = BlendFour(a + 4 * x, b + 4 * x, weight);
    const __m256i second = BlendFour(a + 4 * x + 16, b + 4 * x + 16, weight);
    // The pack interleaves the 128-bit halves; the permute restores the order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(packed, opaque));
  }
  BlendRows(a, b, w, out, width, x);
}
#endif

using ScaleRowFn = void (*)(const uint32_t*, const Columns&, uint16_t*, int32_t);
using BlendRowsFn = void (*)(const uint16_t*, const uint16_t*, uint32_t, uint32_t*, int32_t, int32_t);

}  // namespace

void SmoothResize(const Bitmap32& source, Bitmap32& target) {
  if (source.Empty() || target.Empty()) return;
  const int32_t width = target.Width();
  const int32_t height = target.Height();
  const Columns columns = ColumnPairs(source.Width(), width);
  const std::vector<Tap> rows = Taps(source.Height(), height);

  // Two horizontally scaled source rows, reused while the output moves down.
  std::vector<uint16_t> upper(static_cast<size_t>(width) * 4);
  std::vector<uint16_t> lower(static_cast<size_t>(width) * 4);
  int32_t upperRow = -1;
  int32_t lowerRow = -1;
#if defined(__x86_64__)
  const ScaleRowFn scaleRow = PickSimd<ScaleRowFn>(&ScaleRow, &ScaleRowAvx2, &ScaleRowAvx2);
  const BlendRowsFn blendRows = PickSimd<BlendRowsFn>(&BlendRows, &BlendRowsAvx2, &BlendRowsAvx2);
#else
  const ScaleRowFn scaleRow = &ScaleRow;
  const BlendRowsFn blendRows = &BlendRows;
#endif
  for (int32_t y = 0; y < height; ++y) {
    const Tap& r = rows[static_cast<size_t>(y)];
    if (r.lo != upperRow) {
      if (r.lo == lowerRow) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        scaleRow(source.Row(r.lo), columns, upper.data(), 0);
        upperRow = r.lo;
      }
    }
    if (r.hi != lowerRow) {
      scaleRow(source.Row(r.hi), columns, lower.data(), 0);
      lowerRow = r.hi;
    }
    blendRows(upper.data(), lower.data(), r.weight, target.Row(y), width, 0);
  }
}

}  // namespace kv
