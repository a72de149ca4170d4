/*
 * Cross-fades a clipped rectangle of one bitmap toward another in place. BlendRect turns Progress
 * into a weight a from 0 to 256, clips the rectangle to both bitmaps, and blends row by row. The
 * row kernel is picked by SIMD level: BlendRow with SSE2 on the baseline, BlendPixels compiled for
 * AVX2 or AVX-512 otherwise. Every kernel keeps the fourth byte of each pixel as it was.
 */
#include "saver/effects/blend_rect.h"

#include <emmintrin.h>

#include <algorithm>

#include "base/rounding.h"
#include "render/simd_level.h"

namespace kv {
namespace {

// Each colour byte becomes (w * (256 - a) + i * a) >> 8, the alpha byte
// stays (weights 256 and 0). Every sum fits 16 bits: four pixels at a time
// are widened to 16-bit lanes, weighted, added, shifted and packed again.
void BlendRow(uint32_t* __restrict out, const uint32_t* __restrict in, int32_t count, uint32_t a) {
  const auto keep = static_cast<uint16_t>(256u - a);
  const auto take = static_cast<uint16_t>(a);
  // Weights of the scalar tail by byte position; byte 3 keeps weight 256, so it comes back
  // unchanged.
  const uint16_t out_weight[4] = {keep, keep, keep, 256};
  const uint16_t in_weight[4] = {take, take, take, 0};
  const __m128i zero = _mm_setzero_si128();
  // _mm_set_epi16 lists lanes from high to low, so 256 and 0 fall on the fourth byte of both
  // widened pixels.
  const __m128i keep_lanes = _mm_set_epi16(256, keep, keep, keep, 256, keep, keep, keep);
  const __m128i take_lanes = _mm_set_epi16(0, take, take, take, 0, take, take, take);
  int32_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    // Each half holds two pixels widened to 16 bits; e.g. w 100, i 200, a 128 gives (12800 +
    // 25600) >> 8 = 150.
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(w, zero), keep_lanes),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(i, zero), take_lanes));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(w, zero), keep_lanes),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(i, zero), take_lanes));
    // Shifted sums are at most 65280 >> 8 = 255, so the saturating pack changes nothing.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
  }
  auto* o = reinterpret_cast<uint8_t*>(out);
  const auto* i = reinterpret_cast<const uint8_t*>(in);
  for (; x < count; ++x) {
    for (int32_t c = 0; c < 4; ++c) {
      const int32_t k = 4 * x + c;
      // The 16-bit cast matches the lane arithmetic, so the tail gives the same bytes as the
      // vector loop.
      o[k] = static_cast<uint8_t>(static_cast<uint16_t>(o[k] * out_weight[c] + i[k] * in_weight[c]) >> 8);
    }
  }
}

// The same rule on whole pixels for the vector builds: blue and red share
// one 32-bit multiply, green has its own; no sum leaves its 16 bits.
inline void BlendPixels(uint32_t* __restrict out, const uint32_t* __restrict in, int32_t count, uint32_t a) {
  const uint32_t keep = 256u - a;
  for (int32_t x = 0; x < count; ++x) {
    const uint32_t w = out[x];
    const uint32_t i = in[x];
    // Blue and red sit 16 bits apart and each sum is at most 255 * 256, so neither carries into
    // the other.
    const uint32_t blue_red = (((w & 0xFF00FFu) * keep + (i & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
    // Green is not shifted: masking with 0xFF00 keeps the same bits as shifting down and back.
    const uint32_t green = (((w >> 8) & 0xFFu) * keep + ((i >> 8) & 0xFFu) * a) & 0xFF00u;
    out[x] = (w & 0xFF000000u) | blue_red | green;
  }
}

KV_TARGET_AVX2 void BlendRowAvx2(uint32_t* out, const uint32_t* in, int32_t count, uint32_t a) {
  BlendPixels(out, in, count, a);
}
KV_TARGET_AVX512 void BlendRowAvx512(uint32_t* out, const uint32_t* in, int32_t count, uint32_t a) {
  BlendPixels(out, in, count, a);
}

}  // namespace

void BlendRect(Bitmap32& work, const Bitmap32& image, int32_t Progress, int32_t Left, int32_t Top,
               int32_t Width, int32_t Height) {
  // The clamp keeps a in 0 to 256 when Progress falls outside 0 to 100; e.g. Progress 50 gives
  // 128.
  const int32_t a = std::clamp(MulDiv(256, Progress, 100), 0, 256);
  const int64_t left = std::max<int64_t>(Left, 0);
  const int64_t top = std::max<int64_t>(Top, 0);
  // Edges are taken in 64 bits so Left + Width cannot overflow, then clipped to both bitmaps.
  const int64_t right = std::min<int64_t>({int64_t{Left} + Width, work.Width(), image.Width()});
  const int64_t bottom = std::min<int64_t>({int64_t{Top} + Height, work.Height(), image.Height()});
  // An empty clip, or a 0 that would change no byte, returns at once.
  if (left >= right || top >= bottom || a == 0) return;
  const auto blend = PickSimd(&BlendRow, &BlendRowAvx2, &BlendRowAvx512);
  for (int64_t y = top; y < bottom; ++y) {
    const int32_t row = static_cast<int32_t>(y);
    blend(work.Row(row) + left, image.Row(row) + left, static_cast<int32_t>(right - left),
          static_cast<uint32_t>(a));
  }
}

}  // namespace kv
