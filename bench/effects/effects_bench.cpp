// One transition step of every effect at 1920 x 1080, P = 50, as the show
// draws it: the old picture restored into the work frame, then the effect.
// Each step is timed next to a memcpy of one frame (bench/common); the table
// at the end gives the minimum and median per-repetition ratio against the
// target of 2.5. BM_FadeVsNativeBlend compares the Fade effect alone with a
// plain C blend of the same rule compiled for this machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "base/random.h"
#include "bench/common/interleaved_ratio.h"
#include "bench/effects/native_blend.h"
#include "render/simd_level.h"
#include "saver/effects/effect.h"

namespace kv {
namespace {

constexpr int32_t kW = 1920;
constexpr int32_t kH = 1080;
constexpr int32_t kProgress = 50;
constexpr double kStepTarget = 2.5;
constexpr double kFadeTarget = 1.1;

Bitmap32 Picture(uint32_t seed) {
  Bitmap32 b(kW, kH);
  ScopedRandSeed s(seed);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) b.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(Random(1 << 24)));
  return b;
}

const Bitmap32& OldPicture() {
  static const Bitmap32 b = Picture(1);
  return b;
}
const Bitmap32& NewPicture() {
  static const Bitmap32 b = Picture(2);
  return b;
}

void BM_EffectStep(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const TEffectProc proc = Effects()[n].Proc;
  const EffectExtents e = ComputeExtents(kW, kH, kProgress);
  Bitmap32 work = OldPicture();
  bench::InterleavedRatio ratio(work.ByteSize());
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] {
      std::memcpy(work.Bits(), OldPicture().Bits(), work.ByteSize());
      proc(work, NewPicture(), kW, kH, e.X, e.Y, kProgress);
    }));
  }
  ratio.Report(state);
  state.SetLabel(std::string(Effects()[n].Name));
}
BENCHMARK(BM_EffectStep)
    ->DenseRange(1, kEffectCount)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The steps of the effects built on dispatched kernels at each SIMD level
// (0 baseline, 1 AVX2, 2 AVX-512); --benchmark_enable_random_interleaving
// mixes the levels' repetitions.
void BM_EffectStepAtLevel(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(1));
  if (level > SupportedSimdLevel()) {
    state.SkipWithError("this CPU lacks the level");
    return;
  }
  const SimdLevel active = ActiveSimdLevel();
  SetSimdLevel(level);
  BM_EffectStep(state);
  SetSimdLevel(active);
}
BENCHMARK(BM_EffectStepAtLevel)
    ->ArgsProduct({{1, 2, 3, 132, 168, 169}, {0, 1, 2}})
    ->ArgNames({"effect", "simd"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The Fade effect against the reference blend, both on a frame that already
// holds a picture (no restore), interleaved.
void BM_FadeVsNativeBlend(benchmark::State& state) {
  const EffectExtents e = ComputeExtents(kW, kH, kProgress);
  Bitmap32 work = OldPicture();
  Bitmap32 reference = OldPicture();
  const auto pixels = static_cast<size_t>(kW) * kH;
  bench::InterleavedRatio ratio(
      [&] { bench::NativeBlend(reference.Bits(), NewPicture().Bits(), pixels, 128); },
      bench::RatioClock::kThreadCpu);
  for (auto _ : state) {
    state.SetIterationTime(
        ratio.Time([&] { Effects()[1].Proc(work, NewPicture(), kW, kH, e.X, e.Y, kProgress); }));
  }
  ratio.Report(state);
  state.SetLabel("Fade / native C blend");
}
BENCHMARK(BM_FadeVsNativeBlend)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  return kv::bench::RunWithRatioTable(
      argc, argv, "a memcpy of one 1920x1080 frame (BM_FadeVsNativeBlend: native blend)",
      [](const std::string& name, const std::string&) {
        return name.rfind("BM_FadeVsNativeBlend", 0) == 0 ? kv::kFadeTarget : kv::kStepTarget;
      });
}
