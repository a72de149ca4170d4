// One transition step of every effect at 1920 x 1080 as the show draws it:
// the old picture restored into the work frame, then the effect. Each step is
// timed next to a memcpy of one frame (bench/common); the tables at the end
// give the per-repetition ratios against the target of 2.5, one line per
// benchmark and, for the steps, one line per effect with a column per
// progress value. BM_FadeVsNativeBlend compares the Fade effect alone with a
// plain C blend of the same rule compiled for this machine.
//
// The default run times every effect at P 50. --progress=all times P 0, 10,
// ..., 100 (the full table, a few minutes), --progress=N one other value;
// --benchmark_filter narrows either, e.g. 'BM_EffectStep/effect:164/'.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "bench/common/interleaved_ratio.h"
#include "bench/effects/native_blend.h"
#include "render/simd_level.h"
#include "saver/effects/effect.h"

namespace kv {
namespace {

constexpr int32_t kW = 1920;
constexpr int32_t kH = 1080;
constexpr double kStepTarget = 2.5;
constexpr double kFadeTarget = 1.1;
// Iterations of one repetition of a full-table cell.
constexpr int kTableIterations = 12;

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

// Arguments: effect number, progress.
void BM_EffectStep(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const auto progress = static_cast<int32_t>(state.range(1));
  const TEffectProc proc = Effects()[n].Proc;
  const EffectExtents e = ComputeExtents(kW, kH, progress);
  Bitmap32 work = OldPicture();
  bench::InterleavedRatio ratio(work.ByteSize());
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] {
      std::memcpy(work.Bits(), OldPicture().Bits(), work.ByteSize());
      proc(work, NewPicture(), kW, kH, e.X, e.Y, progress);
    }));
  }
  ratio.Report(state);
  state.SetLabel(std::string(Effects()[n].Name));
}

// The steps of the effects built on dispatched kernels at each SIMD level
// (0 baseline, 1 AVX2, 2 AVX-512) at P 50; --benchmark_enable_random_interleaving
// mixes the levels' repetitions.
void BM_EffectStepAtLevel(benchmark::State& state) {
  const auto level = static_cast<SimdLevel>(state.range(2));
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
    ->ArgsProduct({{1, 2, 3, 16, 121, 132, 133, 168, 169}, {50}, {0, 1, 2}})
    ->ArgNames({"effect", "P", "simd"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The Fade effect against the reference blend, both on a frame that already
// holds a picture (no restore), interleaved.
void BM_FadeVsNativeBlend(benchmark::State& state) {
  constexpr int32_t kProgress = 50;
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

// The progress values of this run, from --progress (removed from argv).
std::vector<int32_t> TakeProgressFlag(int& argc, char** argv) {
  std::vector<int32_t> progress{50};
  constexpr std::string_view kFlag = "--progress=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kFlag.size()) != kFlag) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string_view value = arg.substr(kFlag.size());
    progress.clear();
    if (value == "all") {
      for (int32_t p = 0; p <= 100; p += 10) progress.push_back(p);
    } else {
      progress.push_back(std::atoi(std::string(value).c_str()));
    }
  }
  argc = kept;
  return progress;
}

// The ratio table, then the steps' medians as effect x progress.
class StepTable : public bench::RatioTable {
 public:
  using RatioTable::RatioTable;

  void ReportRuns(const std::vector<Run>& runs) override {
    RatioTable::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto ratio = run.counters.find("x_ref");
      if (run.run_type != Run::RT_Iteration || run.error_occurred || ratio == run.counters.end() ||
          run.run_name.function_name != "BM_EffectStep") {
        continue;
      }
      int effect = 0;
      int progress = 0;
      if (std::sscanf(run.run_name.args.c_str(), "effect:%d/P:%d", &effect, &progress) != 2) continue;
      cells_[effect][progress].push_back(ratio->second.value);
      progress_[progress] = true;
    }
  }

  void PrintMatrix() const {
    if (cells_.empty()) return;
    std::printf("\nStep / frame memcpy, median of the repetitions (* above %.1f):\n%-4s %-40s", kStepTarget,
                "no.", "effect");
    for (const auto& [p, unused] : progress_) std::printf(" %6s", ("P" + std::to_string(p)).c_str());
    std::printf("\n");
    int missed = 0;
    for (const auto& [effect, row] : cells_) {
      std::printf("%-4d %-40.40s", effect, std::string(Effects()[static_cast<size_t>(effect)].Name).c_str());
      for (const auto& [p, unused] : progress_) {
        const auto cell = row.find(p);
        if (cell == row.end()) {
          std::printf(" %6s", "-");
          continue;
        }
        const double median = bench::Median(cell->second);
        missed += median > kStepTarget;
        std::printf(" %5.2f%s", median, median > kStepTarget ? "*" : " ");
      }
      std::printf("\n");
    }
    std::printf("%d steps above %.1f\n", missed, kStepTarget);
  }

 private:
  std::map<int, std::map<int, std::vector<double>>> cells_;
  std::map<int, bool> progress_;
};

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  const std::vector<int32_t> progress = kv::TakeProgressFlag(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (int32_t n = 1; n <= kv::kEffectCount; ++n) {
    for (const int32_t p : progress) {
      auto* b = benchmark::RegisterBenchmark("BM_EffectStep", kv::BM_EffectStep)
                    ->Args({n, p})
                    ->ArgNames({"effect", "P"})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("min", kv::bench::Least);
      if (progress.size() > 1) b->Iterations(kv::kTableIterations);
    }
  }
  kv::StepTable table("a memcpy of one 1920x1080 frame (BM_FadeVsNativeBlend: native blend)",
                      [](const std::string& name, const std::string&) {
                        return name.rfind("BM_FadeVsNativeBlend", 0) == 0 ? kv::kFadeTarget : kv::kStepTarget;
                      });
  benchmark::RunSpecifiedBenchmarks(&table);
  table.PrintTable();
  table.PrintMatrix();
  benchmark::Shutdown();
  return 0;
}
