// FitScene and its two resize kernels at 1920 x 1080 from a 1024 x 768 scene,
// each call timed next to a memcpy of one 1920 x 1080 frame (bench/common).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/interleaved_ratio.h"
#include "render/fit_scene.h"
#include "render/simd_level.h"
#include "render/smooth_resize.h"
#include "render/stretch_to_fit.h"
#include "scene/area_colors.h"

namespace kv {
namespace {

constexpr size_t kFrameBytes = size_t{1920} * 1080 * 4;

TProject Scene1024() {
  TProject p;
  p.Background.SetSize(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) p.Background.SetPixel(x, y, 0xFF000000u | uint32_t(x * 977 + y * 131));
  p.AreaMask.SetSize(1024, 768, 0);
  for (int y = 400; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) p.AreaMask.SetPixel(x, y, AreaColors[static_cast<size_t>(1 + x / 256)]);
  return p;
}

// FitScene as the show calls it: every slide is a newly loaded scene object,
// fitted once and dropped when the next one is shown. The copy standing in
// for the load and the drop are not timed; the fitted pictures are new
// bitmaps each time, whose memory comes from the blocks the earlier scenes
// gave back.
void BM_FitScene1080p(benchmark::State& state) {
  const TProject original = Scene1024();
  bench::InterleavedRatio ratio(kFrameBytes);
  for (auto _ : state) {
    auto scene = std::make_unique<TProject>(original);
    state.SetIterationTime(ratio.Time([&] { FitScene(false, *scene, 1920, 1080); }));
    benchmark::DoNotOptimize(scene->Background.Bits());
  }
  ratio.Report(state);
}
BENCHMARK(BM_FitScene1080p)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The bilinear resize of the background alone, into a frame allocated and
// touched before, at SIMD level range(0) (0 baseline, 1 AVX2, 2 AVX-512).
void BM_SmoothResize1080p(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(0));
  if (level > SupportedSimdLevel()) {
    state.SkipWithError("this CPU lacks the level");
    return;
  }
  const SimdLevel active = ActiveSimdLevel();
  SetSimdLevel(level);
  const TProject scene = Scene1024();
  Bitmap32 background(1920, 1080);
  bench::InterleavedRatio ratio(kFrameBytes);
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] { SmoothResize(scene.Background, background); }));
    benchmark::DoNotOptimize(background.Bits());
  }
  ratio.Report(state);
  SetSimdLevel(active);
}
BENCHMARK(BM_SmoothResize1080p)
    ->DenseRange(0, 2)
    ->ArgName("simd")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The nearest-neighbour stretch of the area mask alone.
void BM_StretchToFit1080p(benchmark::State& state) {
  const TProject scene = Scene1024();
  Bitmap32 mask(1920, 1080, 0);
  bench::InterleavedRatio ratio(kFrameBytes);
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] { StretchToFit(scene.AreaMask, mask); }));
    benchmark::DoNotOptimize(mask.Bits());
  }
  ratio.Report(state);
}
BENCHMARK(BM_StretchToFit1080p)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

}  // namespace
}  // namespace kv
