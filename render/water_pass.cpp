#include "render/water_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "base/rounding.h"
#include "render/simd_level.h"

namespace kv {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

inline int64_t Clamp64(int64_t v, int64_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// The pictures one pass reads and writes, as flat row-major arrays.
struct TPassPictures {
  int32_t w = 0;
  int32_t h = 0;
  const int16_t* area = nullptr;
  const std::array<TColumnSpan, kWaterAreaCount>* spans = nullptr;  // one entry per row
  const uint32_t* src = nullptr;
  uint32_t* dst = nullptr;
};

// The displacement of one area on one row, and the column jitter of that area.
struct TRowWave {
  int16_t k = 0;
  int64_t shiftX = 0;
  int64_t shiftY = 0;
  const int32_t* jitter = nullptr;
  int32_t minJitter = 0;
  int32_t maxJitter = 0;
};

// The pass as defined, pixel by pixel, for the pixels of area wave.k in
// columns [x0, x1) of row y; handles every clamp.
void PixelByPixel(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0, int32_t x1) {
  const int64_t w = p.w;
  const int64_t maxX = w - 1;
  const int64_t maxY = p.h - 1;
  const int16_t* row = p.area + static_cast<size_t>(y) * p.w;
  for (int32_t x = x0; x < x1; ++x) {
    if (row[x] != wave.k) continue;
    const int64_t up = static_cast<int64_t>(y) - wave.jitter[x];
    const int64_t dstY = Clamp64(up, maxY);
    const int64_t srcY = Clamp64(up + wave.shiftY, maxY);
    const int64_t srcX = Clamp64(x + wave.shiftX, maxX);
    if (p.area[dstY * w + srcX] == wave.k && p.area[srcY * w + srcX] == wave.k) {
      p.dst[dstY * w + x] = p.src[srcY * w + srcX];
    }
  }
}

// n pixels of one area k: dst[i] = src[i] where here[i], there[i] and
// source[i] are k (and, with kJitter, jitter[i] is r). Written without
// branches so that it vectorises.
template <bool kJitter>
void MaskedCopy(const int16_t* __restrict here, const int16_t* __restrict there,
                const int16_t* __restrict source, const int32_t* __restrict jitter, int32_t r, int16_t k,
                const uint32_t* __restrict src, uint32_t* __restrict dst, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t take = static_cast<uint32_t>((here[i] == k) & (there[i] == k) & (source[i] == k));
    if constexpr (kJitter) take &= static_cast<uint32_t>(jitter[i] == r);
    const uint32_t mask = 0u - take;
    dst[i] = (src[i] & mask) | (dst[i] & ~mask);
  }
}

// Columns [x0, x1) of row y, where the source column x + shiftX lies inside
// the picture, for the columns whose jitter is r: the destination row y - r
// and the source row are the same for all of them, so this is one masked,
// shifted row copy. Without jitter (kJitter false, r 0) the source row is
// clamped; with jitter both rows must lie inside the picture.
template <bool kJitter>
void ShiftedRow(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t r, int32_t x0, int32_t x1) {
  const int64_t w = p.w;
  const int64_t dstY = static_cast<int64_t>(y) - r;
  const int64_t srcY = Clamp64(dstY + wave.shiftY, p.h - 1);
  const size_t here = static_cast<size_t>(y * w + x0);
  const size_t at = static_cast<size_t>(dstY * w + x0);
  const size_t there = static_cast<size_t>(dstY * w + x0 + wave.shiftX);
  const size_t from = static_cast<size_t>(srcY * w + x0 + wave.shiftX);
  MaskedCopy<kJitter>(p.area + here, p.area + there, p.area + from, wave.jitter + x0, r, wave.k, p.src + from,
                      p.dst + at, x1 - x0);
}

// Columns [x0, x1) of row y for an area with jitter, where no row and no
// column needs clamping, pixel by pixel.
void JitteredRow(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0, int32_t x1) {
  const ptrdiff_t w = p.w;
  const ptrdiff_t row = static_cast<ptrdiff_t>(y) * w;
  const ptrdiff_t sourceRows = static_cast<ptrdiff_t>(wave.shiftY) * w;
  const ptrdiff_t shiftX = static_cast<ptrdiff_t>(wave.shiftX);
  const int16_t* here = p.area + row;
  const int16_t k = wave.k;
  for (int32_t x = x0; x < x1; ++x) {
    if (here[x] != k) continue;
    const ptrdiff_t at = row + x - static_cast<ptrdiff_t>(wave.jitter[x]) * w;
    const ptrdiff_t from = at + sourceRows + shiftX;
    if (p.area[at + shiftX] == k && p.area[from] == k) p.dst[at] = p.src[from];
  }
}

// Up to this many distinct jitter values a row goes as one masked copy per
// value; beyond, pixel by pixel.
constexpr int32_t kMaxJitterCopies = 8;

// Columns [x0, x1) of row y, where no row and no column needs clamping, with
// every area test made per pixel.
void MaskedRange(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0, int32_t x1) {
  if (x0 >= x1) return;
  if (wave.minJitter == 0 && wave.maxJitter == 0) {
    ShiftedRow<false>(p, wave, y, 0, x0, x1);
  } else if (static_cast<int64_t>(wave.maxJitter) - wave.minJitter < kMaxJitterCopies) {
    for (int32_t r = wave.minJitter; r <= wave.maxJitter; ++r) ShiftedRow<true>(p, wave, y, r, x0, x1);
  } else {
    JitteredRow(p, wave, y, x0, x1);
  }
}

// Narrows [lo, hi) to the columns x whose x + shiftX lies in the solid span of
// area k on row; false when that span is not solid.
bool NarrowToSolid(const TPassPictures& p, int16_t k, int64_t row, int64_t shiftX, int32_t& lo, int32_t& hi) {
  const TColumnSpan& span = p.spans[row][static_cast<size_t>(k)];
  if (!span.solid) return false;
  lo = static_cast<int32_t>(std::max<int64_t>(lo, span.begin - shiftX));
  hi = static_cast<int32_t>(std::min<int64_t>(hi, span.end - shiftX));
  return true;
}

// n pixels, each moved up by its jitter rows of w pixels: dst[i - jitter[i] *
// w] = src[i - jitter[i] * w].
void JitteredCopy(const int32_t* __restrict jitter, const uint32_t* __restrict src, uint32_t* __restrict dst,
                  ptrdiff_t w, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const ptrdiff_t at = i - static_cast<ptrdiff_t>(jitter[i]) * w;
    dst[at] = src[at];
  }
}

// n pixels: dst[i] = src[i] where jitter[i] is r; the others untouched.
// Vectorises with masked stores (AVX2, AVX-512).
void StoreWhereJitter(const int32_t* __restrict jitter, int32_t r, const uint32_t* __restrict src,
                      uint32_t* __restrict dst, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (jitter[i] == r) dst[i] = src[i];
  }
}

// Columns [x0, x1) of row y, where every area test holds: a plain copy, each
// pixel from its own jitter's rows. With kMasked (vector builds) and a few
// jitter values, one masked row copy per value; else pixel by pixel.
template <bool kMasked>
void SolidRange(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0, int32_t x1) {
  const ptrdiff_t w = p.w;
  const ptrdiff_t at = static_cast<ptrdiff_t>(y) * w;
  if (wave.minJitter == 0 && wave.maxJitter == 0) {
    const ptrdiff_t from = Clamp64(y + wave.shiftY, p.h - 1) * w + static_cast<ptrdiff_t>(wave.shiftX);
    std::memcpy(p.dst + at + x0, p.src + from + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    return;
  }
  if (kMasked && static_cast<int64_t>(wave.maxJitter) - wave.minJitter < kMaxJitterCopies) {
    for (int32_t r = wave.minJitter; r <= wave.maxJitter; ++r) {
      const ptrdiff_t to = (static_cast<ptrdiff_t>(y) - r) * w + x0;
      const ptrdiff_t from =
          to + static_cast<ptrdiff_t>(wave.shiftY) * w + static_cast<ptrdiff_t>(wave.shiftX);
      StoreWhereJitter(wave.jitter + x0, r, p.src + from, p.dst + to, x1 - x0);
    }
    return;
  }
  const ptrdiff_t from = at + static_cast<ptrdiff_t>(wave.shiftY) * w + static_cast<ptrdiff_t>(wave.shiftX);
  JitteredCopy(wave.jitter + x0, p.src + from + x0, p.dst + at + x0, w, x1 - x0);
}

// Area wave.k on row y over its span [x0, x1). The interior columns, whose
// source column needs no clamping, take the fast paths when the rows need no
// clamping either: a plain copy where the area tests hold for certain (all
// rows involved are solid), masked copies elsewhere. The rest goes pixel by
// pixel.
template <bool kMasked>
void AreaRow(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0, int32_t x1) {
  const int32_t lo = static_cast<int32_t>(std::clamp<int64_t>(-wave.shiftX, x0, x1));
  const int32_t hi = static_cast<int32_t>(std::clamp<int64_t>(p.w - wave.shiftX, lo, x1));
  const bool still = wave.minJitter == 0 && wave.maxJitter == 0;
  const int64_t topRow = static_cast<int64_t>(y) - wave.maxJitter;
  const int64_t bottomRow = static_cast<int64_t>(y) - wave.minJitter;
  const bool rowsInside =
      topRow >= 0 && bottomRow < p.h && topRow + wave.shiftY >= 0 && bottomRow + wave.shiftY < p.h;
  if (lo == hi || (!still && !rowsInside)) {
    PixelByPixel(p, wave, y, x0, x1);
    return;
  }
  PixelByPixel(p, wave, y, x0, lo);

  int32_t solidLo = lo;
  int32_t solidHi = hi;
  bool solid = p.spans[y][static_cast<size_t>(wave.k)].solid;
  if (still) {
    solid = solid && NarrowToSolid(p, wave.k, y, wave.shiftX, solidLo, solidHi) &&
            NarrowToSolid(p, wave.k, Clamp64(y + wave.shiftY, p.h - 1), wave.shiftX, solidLo, solidHi);
  } else {
    for (int64_t row = topRow; solid && row <= bottomRow; ++row) {
      solid = NarrowToSolid(p, wave.k, row, wave.shiftX, solidLo, solidHi) &&
              NarrowToSolid(p, wave.k, row + wave.shiftY, wave.shiftX, solidLo, solidHi);
    }
  }
  if (solid && solidLo < solidHi) {
    MaskedRange(p, wave, y, lo, solidLo);
    SolidRange<kMasked>(p, wave, y, solidLo, solidHi);
    MaskedRange(p, wave, y, solidHi, hi);
  } else {
    MaskedRange(p, wave, y, lo, hi);
  }
  PixelByPixel(p, wave, y, hi, x1);
}

// The row kernels built for each SIMD level; the wave's floating-point
// arithmetic stays outside them, so every level computes the same shifts.
void AreaRowBaseline(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0, int32_t x1) {
  AreaRow<false>(p, wave, y, x0, x1);
}
KV_TARGET_AVX2 void AreaRowAvx2(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0,
                                int32_t x1) {
  AreaRow<true>(p, wave, y, x0, x1);
}
KV_TARGET_AVX512 void AreaRowAvx512(const TPassPictures& p, const TRowWave& wave, int32_t y, int32_t x0,
                                    int32_t x1) {
  AreaRow<true>(p, wave, y, x0, x1);
}
using AreaRowFn = void (*)(const TPassPictures&, const TRowWave&, int32_t, int32_t, int32_t);

}  // namespace

int64_t WaveAngle(int32_t h, int32_t y, double density, int32_t phase) {
  return RoundHalfEven64(static_cast<double>(h - y) * density * 360.0 / h + phase);
}

int32_t WaveDisplacement(int64_t angle, int32_t modulus, double amplitude) {
  const int64_t reduced = angle % modulus;
  return RoundHalfEven(std::cos(static_cast<double>(reduced) * kDegree) * amplitude);
}

void WaterPass(const TAreaMap& map, const TWaveAreas& areas, const TPhases& phase,
               const TColumnJitter& jitter, const Bitmap32& source, Bitmap32& frame) {
  const int32_t w = map.width;
  const int32_t h = map.height;
  if (w <= 0 || h <= 0 || map.spans.size() != static_cast<size_t>(h) || source.Width() != w ||
      source.Height() != h || frame.Width() != w || frame.Height() != h) {
    return;
  }

  std::array<bool, kWaterAreaCount> active{};
  std::array<double, kWaterAreaCount> amp{}, density{}, dAmp{}, dDensity{};
  std::array<TRowWave, kWaterAreaCount> waves{};
  int32_t firstRow = h;
  int32_t lastRow = -1;
  for (int32_t k = 0; k < kWaterAreaCount; ++k) {
    const TWaveParam* a = areas[k];
    active[k] = a != nullptr && a->Period > 0 && jitter[k].size() == static_cast<size_t>(w);
    if (!active[k]) continue;
    firstRow = std::min(firstRow, map.top[k]);
    lastRow = std::max(lastRow, std::min(map.bottom[k], h - 1));
    TRowWave& wave = waves[k];
    wave.k = static_cast<int16_t>(k);
    wave.jitter = jitter[k].data();
    const auto [lowest, highest] = std::minmax_element(jitter[k].begin(), jitter[k].end());
    wave.minJitter = *lowest;
    wave.maxJitter = *highest;
    amp[k] = a->Amplitude;
    density[k] = a->WaveCount / (360.0 / a->Period);
    if (a->Perspective) {
      amp[k] = 0;
      const int32_t span = map.bottom[k] - map.top[k];
      if (span != 0) {
        dAmp[k] = static_cast<double>(a->Amplitude) / span;
        dDensity[k] = density[k] / span;
      } else {
        dAmp[k] = a->Amplitude;
        dDensity[k] = density[k];
      }
    }
  }

  const AreaRowFn areaRow = PickSimd<AreaRowFn>(&AreaRowBaseline, &AreaRowAvx2, &AreaRowAvx512);
  const TPassPictures pictures{w, h, map.index.data(), map.spans.data(), source.Bits(), frame.Bits()};
  for (int32_t y = firstRow; y <= lastRow; ++y) {
    const std::array<TColumnSpan, kWaterAreaCount>& spans = map.spans[static_cast<size_t>(y)];
    for (int32_t k = 0; k < kWaterAreaCount; ++k) {
      if (!active[k] || !map.InRange(k, y)) continue;
      const TWaveParam& a = *areas[k];
      if (a.Perspective) {
        amp[k] = amp[k] + dAmp[k];
        density[k] = density[k] - 0.8 * dDensity[k];
      }
      const TColumnSpan span = spans[static_cast<size_t>(k)];
      if (span.begin == span.end) continue;
      TRowWave& wave = waves[k];
      const int64_t t = WaveAngle(h, y, density[k], phase[k]);
      wave.shiftY = a.Vertical ? WaveDisplacement(t, a.Period, amp[k]) : 0;
      wave.shiftX = a.Horizontal ? WaveDisplacement(t, 360, amp[k]) : 0;
      // Within one row every pixel writes its own column, so the areas of a
      // row may go one after the other; rows stay in order.
      areaRow(pictures, wave, y, span.begin, span.end);
    }
  }
}

void AdvancePhases(const TWaveAreas& areas, uint32_t dt, int32_t speedPercent, TPhases& phase) {
  for (int32_t k = 0; k < kWaterAreaCount; ++k) {
    if (areas[k] == nullptr) continue;
    const TWaveParam& a = *areas[k];
    const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(a.Speed) * dt);
    const int32_t inc = RoundHalfEven(product / 50.0 * speedPercent / 100.0);
    const uint32_t p = static_cast<uint32_t>(phase[k]);
    const uint32_t step = static_cast<uint32_t>(inc);
    phase[k] = static_cast<int32_t>(a.Direction != 0 ? p + step : p - step);
  }
}

}  // namespace kv
