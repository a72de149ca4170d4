#include "saver/effects/rotate_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kv {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && ((a < 0) == (b < 0))) ++q;
  return q;
}

// Narrows [first, last] to the integers x with lo <= k * x + m <= hi.
void Constrain(int64_t k, int64_t m, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  if (k == 0) {
    if (m < lo || m > hi) last = first - 1;
    return;
  }
  if (k > 0) {
    first = std::max(first, CeilDiv(lo - m, k));
    last = std::min(last, FloorDiv(hi - m, k));
  } else {
    first = std::max(first, CeilDiv(hi - m, k));
    last = std::min(last, FloorDiv(lo - m, k));
  }
}

// One run of n work pixels: pixel i takes the source at offsets a + i * c and
// b + i * s from the pivot (16.16, floored); every one lies inside the image.
// The source lines of the row kAhead rows below, offsets a + ahead_a and
// b + ahead_b, are fetched into the cache on the way: a turned row reads
// across many source rows, which the hardware does not foresee.
struct TurnedRun {
  uint32_t* dst;
  int64_t n;
  const uint32_t* src;
  int64_t stride, px, py, a, b, c, s, ahead_a, ahead_b;
  int64_t last_index;  // of the source, for clamping what is fetched ahead
};

constexpr int64_t kAhead = 4;
// Pixels per fetch ahead: at most a quarter of a cache line.
constexpr int64_t kFetchEvery = 4;

// No turn (c = 1, s = 0): one source row, column for column.
void CopyStraightRun(const TurnedRun& r) {
  std::memcpy(r.dst, r.src + (r.py + (r.b >> 16)) * r.stride + r.px + (r.a >> 16),
              static_cast<size_t>(r.n) * sizeof(uint32_t));
}

void CopyTurnedRun(const TurnedRun& r) {
  int64_t a = r.a;
  int64_t b = r.b;
  for (int64_t i = 0; i < r.n; ++i, a += r.c, b += r.s) {
    if (i % kFetchEvery == 0) {
      const int64_t ahead = (r.py + ((b + r.ahead_b) >> 16)) * r.stride + r.px + ((a + r.ahead_a) >> 16);
      __builtin_prefetch(r.src + std::clamp<int64_t>(ahead, 0, r.last_index));
    }
    r.dst[i] = r.src[(r.py + (b >> 16)) * r.stride + r.px + (a >> 16)];
  }
}

// Pixels `done` .. n - 1 of a run, one by one.
void CopyTurnedTail(const TurnedRun& r, int64_t done) {
  TurnedRun rest = r;
  rest.dst += done;
  rest.n -= done;
  rest.a += done * r.c;
  rest.b += done * r.s;
  CopyTurnedRun(rest);
}

#if defined(__x86_64__)
// Source pixel indices (py + (b >> 16)) * stride + px + (a >> 16), lane by lane.
__attribute__((target("avx2"))) inline __m256i TurnedIndex(__m256i a, __m256i b, __m256i px, __m256i py,
                                                           __m256i stride) {
  const __m256i sx = _mm256_add_epi32(_mm256_srai_epi32(a, 16), px);
  const __m256i sy = _mm256_add_epi32(_mm256_srai_epi32(b, 16), py);
  return _mm256_add_epi32(_mm256_mullo_epi32(sy, stride), sx);
}
// The same on sixteen lanes, written with vector extensions (GCC 12 takes
// the masked forms of some AVX-512 intrinsics for uninitialised reads).
using Lanes16 = int32_t __attribute__((vector_size(64)));
__attribute__((target("avx2,avx512f"))) inline Lanes16 TurnedIndex(Lanes16 a, Lanes16 b, int32_t px,
                                                                   int32_t py, int32_t stride) {
  return ((b >> 16) + py) * stride + (a >> 16) + px;
}

// Eight pixels at a time with 32-bit offsets and a gather; the caller makes
// sure every offset, pivot coordinate and pixel index fits 32 bits.
__attribute__((target("avx2"))) void CopyTurnedRunAvx2(const TurnedRun& r) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i va = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(r.a)),
                                _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(r.c))));
  __m256i vb = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(r.b)),
                                _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int32_t>(r.s))));
  const __m256i stepA = _mm256_set1_epi32(static_cast<int32_t>(8 * r.c));
  const __m256i stepB = _mm256_set1_epi32(static_cast<int32_t>(8 * r.s));
  const __m256i aheadA = _mm256_set1_epi32(static_cast<int32_t>(r.ahead_a));
  const __m256i aheadB = _mm256_set1_epi32(static_cast<int32_t>(r.ahead_b));
  const __m256i px = _mm256_set1_epi32(static_cast<int32_t>(r.px));
  const __m256i py = _mm256_set1_epi32(static_cast<int32_t>(r.py));
  const __m256i stride = _mm256_set1_epi32(static_cast<int32_t>(r.stride));
  const __m256i lastIndex = _mm256_set1_epi32(static_cast<int32_t>(r.last_index));
  const int* src = reinterpret_cast<const int*>(r.src);

  int64_t i = 0;
  for (; i + 8 <= r.n; i += 8) {
    const __m256i ahead = _mm256_min_epi32(
        _mm256_max_epi32(
            TurnedIndex(_mm256_add_epi32(va, aheadA), _mm256_add_epi32(vb, aheadB), px, py, stride),
            _mm256_setzero_si256()),
        lastIndex);
    _mm_prefetch(reinterpret_cast<const char*>(src + _mm256_extract_epi32(ahead, 0)), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(src + _mm256_extract_epi32(ahead, 4)), _MM_HINT_T0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.dst + i),
                        _mm256_i32gather_epi32(src, TurnedIndex(va, vb, px, py, stride), 4));
    va = _mm256_add_epi32(va, stepA);
    vb = _mm256_add_epi32(vb, stepB);
  }
  CopyTurnedTail(r, i);
}

// Sixteen pixels at a time, under the same bounds.
__attribute__((target("avx2,avx512f"))) void CopyTurnedRunAvx512(const TurnedRun& r) {
  const Lanes16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const auto c = static_cast<int32_t>(r.c);
  const auto s = static_cast<int32_t>(r.s);
  const auto px = static_cast<int32_t>(r.px);
  const auto py = static_cast<int32_t>(r.py);
  const auto stride = static_cast<int32_t>(r.stride);
  const Lanes16 lastIndex = lane * 0 + static_cast<int32_t>(r.last_index);
  Lanes16 va = static_cast<int32_t>(r.a) + lane * c;
  Lanes16 vb = static_cast<int32_t>(r.b) + lane * s;
  const auto aheadA = static_cast<int32_t>(r.ahead_a);
  const auto aheadB = static_cast<int32_t>(r.ahead_b);
  int64_t i = 0;
  for (; i + 16 <= r.n; i += 16) {
    Lanes16 ahead = TurnedIndex(va + aheadA, vb + aheadB, px, py, stride);
    ahead = ahead < 0 ? 0 : ahead;
    ahead = ahead > lastIndex ? lastIndex : ahead;
    for (int k = 0; k < 16; k += kFetchEvery) __builtin_prefetch(r.src + ahead[k]);
    const __m512i index = reinterpret_cast<__m512i>(TurnedIndex(va, vb, px, py, stride));
    _mm512_storeu_si512(r.dst + i,
                        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, index, r.src, 4));
    va += 16 * c;
    vb += 16 * s;
  }
  CopyTurnedTail(r, i);
}
#endif

}  // namespace

void RotateImage(Bitmap32& work, const Bitmap32& image, int32_t pivotX, double angle, int32_t pivotY) {
  if (work.Empty() || image.Empty() || !std::isfinite(angle)) return;
  const int64_t c = static_cast<int64_t>(std::cos(angle) * 65536.0);
  const int64_t s = static_cast<int64_t>(std::sin(angle) * 65536.0);
  const int64_t px = pivotX;
  const int64_t py = pivotY;
  // The source offsets, before the shift, must lie in these ranges for the
  // source pixel to fall inside the image.
  const int64_t xLo = -px * 65536;
  const int64_t xHi = (image.Width() - px) * 65536 - 1;
  const int64_t yLo = -py * 65536;
  const int64_t yHi = (image.Height() - py) * 65536 - 1;
  const uint32_t* src = image.Bits();
  const int64_t stride = image.Stride();
  const int64_t lastIndex = stride * image.Height() - 1;
  void (*copyRun)(const TurnedRun&) = c == 65536 && s == 0 ? CopyStraightRun : CopyTurnedRun;
#if defined(__x86_64__)
  // Offsets stay within +-2^30 and indices within 2^28 for these sizes.
  constexpr int64_t kSmall = 8192;
  if (copyRun == CopyTurnedRun && std::abs(px) <= kSmall && std::abs(py) <= kSmall &&
      image.Width() <= kSmall && image.Height() <= kSmall && work.Width() <= kSmall &&
      work.Height() <= kSmall) {
    copyRun = PickSimd(CopyTurnedRun, CopyTurnedRunAvx2, CopyTurnedRunAvx512);
  }
#endif
  // Row by row, so that the work frame is written in order.
  for (int32_t y = 0; y < work.Height(); ++y) {
    const int64_t dy = y - py;
    // Offsets at work column x are c * x + a0 (horizontal) and s * x + b0.
    const int64_t a0 = -px * c - dy * s;
    const int64_t b0 = -px * s + dy * c;
    int64_t first = 0;
    int64_t last = work.Width() - 1;
    Constrain(c, a0, xLo, xHi, first, last);
    Constrain(s, b0, yLo, yHi, first, last);
    if (first > last) continue;
    copyRun({work.Row(y) + first, last - first + 1, src, stride, px, py, c * first + a0, s * first + b0, c, s,
             -kAhead * s, kAhead * c, lastIndex});
  }
}

}  // namespace kv
