/*
 * Brightens and darkens a band of columns or rows in a 32-bit bitmap by a signed offset that rises
 * from -Amount in steps up to the band's middle and falls back after it. ShadeColumns builds one
 * offset per column and ShadeRows one per row. BytesOf turns each offset into a pair of
 * byte-replicated words, which a run function picked by PickSimd applies with saturating byte adds
 * and subtracts.
 */
#include "saver/effects/shading.h"

#include <emmintrin.h>

#include <algorithm>
#include <vector>

#include "render/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kv {
namespace {

// An offset v added to the blue, green and red bytes with clamping is a
// saturating byte add of |v| (v > 0) or subtract of |v| (v < 0), |v| capped
// at 255: the two words hold |v| in those bytes, 0 in the other one and in
// the fourth byte.
struct ShadeBytes {
  uint32_t add;
  uint32_t sub;
};

ShadeBytes BytesOf(int32_t v) {
  // Negating in 64 bits keeps v = INT32_MIN from overflowing, and multiplying by 0x010101 copies
  // the magnitude into the three low bytes. For example, v = -300 gives sub = 0x00FFFFFF and add =
  // 0, while v = 0 gives two zero words.
  const auto magnitude = static_cast<uint32_t>(std::min(v < 0 ? -int64_t{v} : int64_t{v}, int64_t{255}));
  const uint32_t bytes = magnitude * 0x010101u;
  return {v > 0 ? bytes : 0u, v < 0 ? bytes : 0u};
}

uint32_t ShadePixel(uint32_t pixel, uint32_t add, uint32_t sub) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Each byte is summed in signed arithmetic and clamped to 0..255, the fourth byte included;
    // BytesOf leaves that byte zero in both words, so it comes through unchanged.
    const int32_t byte = static_cast<int32_t>((pixel >> shift) & 0xFFu) +
                         static_cast<int32_t>((add >> shift) & 0xFFu) -
                         static_cast<int32_t>((sub >> shift) & 0xFFu);
    out |= static_cast<uint32_t>(std::clamp(byte, 0, 255)) << shift;
  }
  return out;
}

// row[i] shaded by add[i] and sub[i], four pixels at a time.
void ShadeRun(uint32_t* row, const uint32_t* add, const uint32_t* sub, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    // Adding with saturation before subtracting gives the same bytes as ShadePixel because BytesOf
    // makes at most one of add[i] and sub[i] nonzero.
    const __m128i up = _mm_adds_epu8(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                     _mm_subs_epu8(up, _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + i))));
  }
  for (; i < n; ++i) row[i] = ShadePixel(row[i], add[i], sub[i]);
}

#if defined(__x86_64__)
KV_TARGET_AVX2 void ShadeRunAvx2(uint32_t* row, const uint32_t* add, const uint32_t* sub, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
    const __m256i up = _mm256_adds_epu8(p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i),
                        _mm256_subs_epu8(up, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sub + i))));
  }
  ShadeRun(row + i, add + i, sub + i, n - i);
}

KV_TARGET_AVX512 void ShadeRunAvx512(uint32_t* row, const uint32_t* add, const uint32_t* sub, int32_t n) {
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i p = _mm512_loadu_si512(row + i);
    const __m512i up = _mm512_adds_epu8(p, _mm512_loadu_si512(add + i));
    _mm512_storeu_si512(row + i, _mm512_subs_epu8(up, _mm512_loadu_si512(sub + i)));
  }
  ShadeRunAvx2(row + i, add + i, sub + i, n - i);
}
#else
void ShadeRunAvx2(uint32_t* row, const uint32_t* add, const uint32_t* sub, int32_t n) {
  ShadeRun(row, add, sub, n);
}
void ShadeRunAvx512(uint32_t* row, const uint32_t* add, const uint32_t* sub, int32_t n) {
  ShadeRun(row, add, sub, n);
}
#endif

using ShadeRunFn = void (*)(uint32_t*, const uint32_t*, const uint32_t*, int32_t);

}  // namespace

void ShadeColumns(Bitmap32& bitmap, int32_t Amount, int32_t Left, int32_t Count) {
  // A one-column band would make half zero, and the divisions below would then divide by it; a
  // zero Amount changes nothing.
  if (Count <= 1 || Amount == 0) return;
  const int32_t half = Count / 2;
  std::vector<int32_t> offset(static_cast<size_t>(Count));
  int32_t v = -Amount;
  // For a steep ramp, Count = 10 and Amount = 20 give half = 5 and step = 4, so the offsets are
  // -20, -16, -12, -8, -4, 0, -4, -8, -12, -16.
  if (Amount > half) {
    int32_t step = Amount / half;
    for (int32_t i = 1; i <= Count; ++i) {
      offset[static_cast<size_t>(i - 1)] = v;
      v += step;
      if (i == half) step = -step;
    }
  } else {
    // For a shallow ramp, the offset moves by one every `every` columns: Count = 10 and Amount = 2
    // give every = 2 and offsets -2, -2, -1, -1, 0, 0, -1, -1, -2, -2.
    const int32_t every = half / Amount;
    int32_t next = every;
    for (int32_t i = 1; i <= Count; ++i) {
      offset[static_cast<size_t>(i - 1)] = v;
      if (i == next) {
        next += every;
        v += i < half ? 1 : -1;
      }
    }
  }
  // Clips the band to the bitmap, with last exclusive; offsets are indexed from the band's own
  // start (first - Left), so clipping on the left does not shift the ramp.
  const int64_t first = std::max<int64_t>(Left, 0);
  const int64_t last = std::min<int64_t>(int64_t{Left} + Count, bitmap.Width());
  if (first >= last) return;
  const int32_t n = static_cast<int32_t>(last - first);
  std::vector<uint32_t> add(static_cast<size_t>(n));
  std::vector<uint32_t> sub(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const ShadeBytes bytes = BytesOf(offset[static_cast<size_t>(first - Left + i)]);
    add[static_cast<size_t>(i)] = bytes.add;
    sub[static_cast<size_t>(i)] = bytes.sub;
  }
  const ShadeRunFn shade = PickSimd<ShadeRunFn>(&ShadeRun, &ShadeRunAvx2, &ShadeRunAvx512);
  for (int32_t y = 0; y < bitmap.Height(); ++y) shade(bitmap.Row(y) + first, add.data(), sub.data(), n);
}

void ShadeRows(Bitmap32& bitmap, int32_t Amount, int32_t Top, int32_t Count) {
  if (Count <= 1 || Amount == 0) return;
  const int32_t half = Count / 2;
  int32_t every;
  int32_t step;
  if (half < Amount) {
    every = 1;
    step = Amount / half;
  } else {
    every = half / Amount;
    step = 1;
  }
  int32_t v = -Amount;
  int32_t next = every;
  const ShadeRunFn shade = PickSimd<ShadeRunFn>(&ShadeRun, &ShadeRunAvx2, &ShadeRunAvx512);
  std::vector<uint32_t> add(static_cast<size_t>(bitmap.Width()));
  std::vector<uint32_t> sub(static_cast<size_t>(bitmap.Width()));
  for (int32_t k = 1; k <= Count; ++k) {
    // k = 1 is the band's bottom row, so the ramp runs upward; rows outside the bitmap are skipped
    // but still advance v, which keeps the ramp tied to the band.
    const int64_t y = int64_t{Top} + Count - k;
    if (y >= 0 && y < bitmap.Height()) {
      const ShadeBytes bytes = BytesOf(v);
      std::fill(add.begin(), add.end(), bytes.add);
      std::fill(sub.begin(), sub.end(), bytes.sub);
      shade(bitmap.Row(static_cast<int32_t>(y)), add.data(), sub.data(), bitmap.Width());
    }
    // With Count = 10 and Amount = 20 (every = 1, step = 4), the rows from the bottom get -20,
    // -16, -12, -8, -4, -8, -12, and so on; the step turns downward once k reaches half.
    if (k == next) {
      v += k < half ? step : -step;
      next += every;
    }
  }
}

}  // namespace kv
