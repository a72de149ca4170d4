#pragma once

#include <cstdint>

namespace kv {

// (a * (255 - alpha) + b * alpha) / 255 to nearest. The quotient never has a
// fractional part of exactly one half because 255 is odd.
inline uint32_t MixChannel(uint32_t dst, uint32_t src, uint32_t alpha) {
  return (dst * (255u - alpha) + src * alpha + 127u) / 255u;
}

// Source-over blend of an RGB colour (alpha byte ignored) with the given
// alpha 0..255 onto a 0xAARRGGBB pixel: every channel moves from the
// destination towards the source by alpha / 255, rounded to nearest; the
// alpha byte becomes alpha + dstAlpha * (255 - alpha) / 255.
inline uint32_t BlendPixel(uint32_t color, int32_t alpha, uint32_t dst) {
  if (alpha <= 0) return dst;
  const uint32_t a = alpha >= 255 ? 255u : static_cast<uint32_t>(alpha);
  const uint32_t r = MixChannel((dst >> 16) & 0xFFu, (color >> 16) & 0xFFu, a);
  const uint32_t g = MixChannel((dst >> 8) & 0xFFu, (color >> 8) & 0xFFu, a);
  const uint32_t b = MixChannel(dst & 0xFFu, color & 0xFFu, a);
  const uint32_t outA = MixChannel(dst >> 24, 255u, a);
  return (outA << 24) | (r << 16) | (g << 8) | b;
}

// Alpha of a particle pixel: Round(base * opacity * 10 / 100), limited to
// 0..255 (opacity is in tenths).
int32_t ParticleAlpha(int32_t base, int32_t opacity);

}  // namespace kv
