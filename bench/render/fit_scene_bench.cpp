#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/scene/thread_cpu_time.h"
#include "render/fit_scene.h"
#include "render/smooth_resize.h"
#include "render/stretch_to_fit.h"
#include "scene/area_colors.h"

namespace kv {
namespace {

using bench::CpuNsSince;
using bench::Least;
using bench::ThreadCpuNs;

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

// A memcpy of one 1920 x 1080 frame, timed next to each measured call.
struct FrameCopy {
  std::vector<uint32_t> a = std::vector<uint32_t>(1920 * 1080, 1);
  std::vector<uint32_t> b = std::vector<uint32_t>(1920 * 1080);
  double Ns() {
    const auto t0 = ThreadCpuNs();
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    return CpuNsSince(t0);
  }
};

// FitScene as the show calls it: every slide is a newly loaded scene object,
// fitted once and dropped when the next one is shown. The copy standing in
// for the load and the drop are not timed; the fitted pictures are new
// bitmaps each time, whose memory comes from the blocks the earlier scenes
// gave back.
void BM_FitScene1080p(benchmark::State& state) {
  const TProject original = Scene1024();
  FrameCopy copy;
  double fitNs = 0;
  double bestNs = 1e18;
  double copyNs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<TProject>(original);
    copyNs += copy.Ns();
    state.ResumeTiming();
    const auto t0 = ThreadCpuNs();
    FitScene(false, *scene, 1920, 1080);
    const double ns = CpuNsSince(t0);
    fitNs += ns;
    bestNs = std::min(bestNs, ns);
    benchmark::DoNotOptimize(scene->Background.Bits());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["ms"] = fitNs / static_cast<double>(state.iterations()) / 1e6;
  state.counters["best_ms"] = bestNs / 1e6;
  state.counters["ratio_to_memcpy"] = fitNs / copyNs;
}
BENCHMARK(BM_FitScene1080p)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ComputeStatistics("min", Least);

// The two resize kernels alone, into frames allocated and touched before.
void BM_FitKernels1080p(benchmark::State& state) {
  const TProject scene = Scene1024();
  Bitmap32 background(1920, 1080), mask(1920, 1080, 0);
  FrameCopy copy;
  double smoothNs = 0;
  double stretchNs = 0;
  double bestNs = 1e18;
  double copyNs = 0;
  for (auto _ : state) {
    copyNs += copy.Ns();
    auto t0 = ThreadCpuNs();
    SmoothResize(scene.Background, background);
    const double smooth = CpuNsSince(t0);
    smoothNs += smooth;
    t0 = ThreadCpuNs();
    StretchToFit(scene.AreaMask, mask);
    const double stretch = CpuNsSince(t0);
    stretchNs += stretch;
    bestNs = std::min(bestNs, stretch + smooth);
    benchmark::DoNotOptimize(background.Bits());
    benchmark::DoNotOptimize(mask.Bits());
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["smooth_ms"] = smoothNs / n / 1e6;
  state.counters["stretch_ms"] = stretchNs / n / 1e6;
  state.counters["best_ms"] = bestNs / 1e6;
  state.counters["ratio_to_memcpy"] = (smoothNs + stretchNs) / copyNs;
}
BENCHMARK(BM_FitKernels1080p)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ComputeStatistics("min", Least);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
