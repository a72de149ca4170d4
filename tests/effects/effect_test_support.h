#pragma once

// Pictures and steps shared by the effect tests.

#include <cmath>
#include <cstdint>

#include "image/bitmap32.h"
#include "saver/effects/effect.h"

namespace kv::test {

// Fourth bytes that tell the old picture's pixels from the new one's.
inline constexpr uint32_t kOldTag = 0x80000000u;
inline constexpr uint32_t kNewTag = 0xFF000000u;

// Every pixel distinct: the tag in the fourth byte, then y and x in 12 bits
// each.
inline Bitmap32 TaggedPicture(int32_t w, int32_t h, uint32_t tag) {
  Bitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y, tag | static_cast<uint32_t>((y & 0xFFF) << 12 | (x & 0xFFF)));
  return b;
}

// One step of `proc` at progress P, from the old tagged picture toward the
// new one, with X and Y for P.
inline Bitmap32 TaggedStep(TEffectProc proc, int32_t w, int32_t h, int32_t P) {
  Bitmap32 work = TaggedPicture(w, h, kOldTag);
  const Bitmap32 image = TaggedPicture(w, h, kNewTag);
  const EffectExtents e = ComputeExtents(w, h, P);
  proc(work, image, w, h, e.X, e.Y, P);
  return work;
}

// The pivot rotation written pixel by pixel, straight from its definition:
// 16.16 sine and cosine truncated toward zero, offsets floored.
inline Bitmap32 ReferenceRotate(const Bitmap32& old, const Bitmap32& image, int32_t px, double angle,
                                int32_t py) {
  Bitmap32 out = old;
  const int64_t c = static_cast<int64_t>(std::cos(angle) * 65536.0);
  const int64_t s = static_cast<int64_t>(std::sin(angle) * 65536.0);
  for (int32_t y = 0; y < out.Height(); ++y) {
    for (int32_t x = 0; x < out.Width(); ++x) {
      const int64_t dx = x - px;
      const int64_t dy = y - py;
      const int64_t sx = px + ((dx * c - dy * s) >> 16);
      const int64_t sy = py + ((dx * s + dy * c) >> 16);
      if (sx >= 0 && sy >= 0 && sx < image.Width() && sy < image.Height())
        out.SetPixel(x, y, image.Pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
    }
  }
  return out;
}

}  // namespace kv::test
