// One step of every transition effect at 1920 x 1080, P = 50, as a ratio to
// a memcpy of one frame timed alongside it in the same process under the same
// cache conditions; the table at the end is sorted by that ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/random.h"
#include "saver/effects/effect.h"

namespace kv {
namespace {

constexpr int32_t kW = 1920;
constexpr int32_t kH = 1080;
constexpr int32_t kProgress = 50;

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

// Seconds for one step over a work bitmap that holds the old picture, as in
// a show: the new picture was last read a frame ago, so the restore of the
// old one (not timed) leaves the caches as an effect finds them.
template <class Step>
double StepSeconds(Bitmap32& work, Step&& step) {
  std::memcpy(work.Bits(), OldPicture().Bits(), work.ByteSize());
  benchmark::ClobberMemory();
  const auto t0 = std::chrono::steady_clock::now();
  step();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double CopyFrame(Bitmap32& work) {
  return StepSeconds(work, [&] { std::memcpy(work.Bits(), NewPicture().Bits(), work.ByteSize()); });
}

void BM_Memcpy(benchmark::State& state) {
  Bitmap32 work(kW, kH);
  for (auto _ : state) state.SetIterationTime(CopyFrame(work));
}
BENCHMARK(BM_Memcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration times a frame memcpy and then the effect, so that the ratio
// compares the two under the same load of the machine.
void BM_Effect(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const TEffectProc proc = Effects()[static_cast<size_t>(n)].Proc;
  const EffectExtents e = ComputeExtents(kW, kH, kProgress);
  Bitmap32 work = OldPicture();
  double copies = 0;
  double steps = 0;
  for (auto _ : state) {
    copies += CopyFrame(work);
    const double seconds = StepSeconds(work, [&] { proc(work, NewPicture(), kW, kH, e.X, e.Y, kProgress); });
    state.SetIterationTime(seconds);
    steps += seconds;
  }
  state.counters["x_memcpy"] = steps / copies;
  state.counters["memcpy_ms"] = copies / static_cast<double>(state.iterations()) * 1e3;
  state.SetLabel(std::string(Effects()[static_cast<size_t>(n)].Name));
}
BENCHMARK(BM_Effect)->DenseRange(1, kEffectCount)->UseManualTime()->Unit(benchmark::kMillisecond);

// Collects one ratio per effect while the console shows the usual lines: the
// median of the repetitions when they are aggregated, else the best run.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  struct Row {
    double ratio;
    int number;
    std::string name;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("x_memcpy");
      if (it == run.counters.end()) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string full = run.benchmark_name();
      const int number = std::atoi(full.substr(full.find('/') + 1).c_str());
      Entry& entry = entries_[number];
      if (median || (!entry.median && (entry.name.empty() || it->second.value < entry.ratio))) {
        entry = {it->second.value, run.counters.at("memcpy_ms").value, median, run.report_label};
      }
    }
  }
  // The median over the effects of their memcpy times.
  double MemcpyMilliseconds() const {
    std::vector<double> times;
    for (const auto& [number, entry] : entries_) times.push_back(entry.memcpy_ms);
    if (times.empty()) return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  }
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (const auto& [number, entry] : entries_) rows.push_back({entry.ratio, number, entry.name});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ratio < b.ratio; });
    return rows;
  }

 private:
  struct Entry {
    double ratio = 0;
    double memcpy_ms = 0;
    bool median = false;
    std::string name;
  };
  std::map<int, Entry> entries_;
};

bool Within(int number, double ratio) {
  auto in = [number](int lo, int hi) { return number >= lo && number <= hi; };
  // Fade, the block family and the push family.
  const bool tight = number == 1 || in(4, 16) || in(19, 33) || in(36, 56) || in(58, 60) || in(130, 137);
  return ratio <= (tight ? 2.0 : 4.0);
}

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kv::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto rows = reporter.Rows();
  std::printf("\nmemcpy of one 1920x1080 frame: %.3f ms (median over the runs)\n", reporter.MemcpyMilliseconds());
  std::printf("%-6s %-45s %10s %s\n", "No.", "Effect", "x memcpy", "target");
  int missed = 0;
  for (const auto& r : rows) {
    const bool ok = kv::Within(r.number, r.ratio);
    missed += !ok;
    std::printf("%-6d %-45s %10.2f %s\n", r.number, r.name.c_str(), r.ratio, ok ? "met" : "MISSED");
  }
  std::printf("%d of %zu effects miss their target\n", missed, rows.size());
  benchmark::Shutdown();
  return 0;
}
