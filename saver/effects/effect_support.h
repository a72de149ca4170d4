#pragma once

#include <cstddef>
#include <cstdint>

#include "image/bitmap32.h"
#include "saver/effects/complex_region.h"
#include "saver/effects/effect.h"
#include "saver/effects/raster.h"

namespace kv {

// The parameter list of an effect procedure, for the family files' lambdas.
#define KV_EFFECT_ARGS                                                                                 \
  [[maybe_unused]] Bitmap32 &work, [[maybe_unused]] const Bitmap32 &image, [[maybe_unused]] int32_t W, \
      [[maybe_unused]] int32_t H, [[maybe_unused]] int32_t X, [[maybe_unused]] int32_t Y,              \
      [[maybe_unused]] int32_t P

// Runs a stateless effect; at P >= 100 the step is the whole new picture
// instead (some geometries halve odd sizes and would leave a line of the old
// picture). Effects with random edges still run then, for their draws from
// the program-wide generator, and draw nothing themselves (BandEffect,
// speckles).
template <class Draw, bool kRandomEdges = false>
void RunEffect(Bitmap32& work, const Bitmap32& image, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t P) {
  if (P < 100 || kRandomEdges) Draw{}(work, image, W, H, X, Y, P);
  if (P >= 100) CopyBlock(work, 0, 0, W, H, image, 0, 0);
}

// Copies the new picture through the builder's rectangles; nothing when the
// builder never received one.
inline void CopyThroughBuilder(Bitmap32& work, const Bitmap32& image, const TComplexRegion& builder) {
  if (const auto region = builder.CreateRegion()) CopyThroughRegion(work, image, *region);
}

// BarsRegion and ShredRegion: (A, B; rows kind, columns kind)
// on a W x H display.
using BandBuilder = void (*)(TComplexRegion& region, int32_t W, int32_t H, int32_t A, int32_t B, int32_t rows,
                             int32_t columns);

// A bar or shred effect: Build(ax * X, by * Y; rows, columns). At
// P >= 100 only the builder runs, for its random draws (see RunEffect).
template <BandBuilder Build, int32_t ax, int32_t by, int32_t rows, int32_t columns>
void BandEffect(KV_EFFECT_ARGS) {
  TComplexRegion builder;
  Build(builder, W, H, ax * X, by * Y, rows, columns);
  if (P < 100) CopyThroughBuilder(work, image, builder);
}

template <class Draw>
void SetEffect(EffectProcTable& table, int32_t number, Draw) {
  table[static_cast<size_t>(number)] = &RunEffect<Draw>;
}

template <TEffectProc Draw>
struct CallProc {
  void operator()(Bitmap32& work, const Bitmap32& image, int32_t W, int32_t H, int32_t X, int32_t Y,
                  int32_t P) const {
    Draw(work, image, W, H, X, Y, P);
  }
};

template <TEffectProc Draw>
void SetEffect(EffectProcTable& table, int32_t number) {
  table[static_cast<size_t>(number)] = &RunEffect<CallProc<Draw>>;
}

// An effect whose edges draw from the program-wide generator at every step.
template <TEffectProc Draw>
void SetRandomEdgeEffect(EffectProcTable& table, int32_t number) {
  table[static_cast<size_t>(number)] = &RunEffect<CallProc<Draw>, true>;
}

}  // namespace kv
