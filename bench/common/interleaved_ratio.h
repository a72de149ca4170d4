#pragma once
// Ratios of a kernel's time to a reference (by default a memcpy of one frame
// of the same size), both timed in every iteration, one right after the
// other, so that both see the same load of a shared machine. One benchmark
// run, that is one repetition, reports the median of its per-iteration
// ratios as the counter `x_ref`; RatioTable prints the minimum and the median
// of those per-repetition ratios for every benchmark that reported one.
//
//   build/bench/effects/kv_effects_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kv::bench {

// Thread CPU time leaves out the time the thread waited for a core; wall
// time counts what other processes (an X server) do for the call.
enum class RatioClock { kThreadCpu, kWall };

inline double NowSeconds(RatioClock clock) {
  if (clock == RatioClock::kWall) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

class InterleavedRatio {
 public:
  // The reference is a memcpy of `frameBytes` between two buffers of this
  // object, both written before the first timing.
  explicit InterleavedRatio(size_t frameBytes, RatioClock clock = RatioClock::kThreadCpu)
      : clock_(clock), from_(frameBytes, 0x5A), to_(frameBytes, 0) {
    reference_ = [this] {
      std::memcpy(to_.data(), from_.data(), from_.size());
      benchmark::DoNotOptimize(to_.data());
      benchmark::ClobberMemory();
    };
  }
  // Any other reference, e.g. the same kernel compiled another way.
  InterleavedRatio(std::function<void()> reference, RatioClock clock)
      : clock_(clock), reference_(std::move(reference)) {}

  // Times the reference, then `kernel`; returns the kernel's seconds (for
  // State::SetIterationTime).
  template <class Kernel>
  double Time(Kernel&& kernel) {
    const double reference = Seconds(reference_);
    const double seconds = Seconds(kernel);
    reference_seconds_.push_back(reference);
    kernel_seconds_.push_back(seconds);
    return seconds;
  }

  // Counters of this repetition: x_ref (median of the per-iteration ratios,
  // kernel / reference), ref_ms and kernel_ms (median milliseconds).
  void Report(benchmark::State& state) const {
    std::vector<double> ratios;
    for (size_t i = 0; i < kernel_seconds_.size(); ++i) {
      if (reference_seconds_[i] > 0) ratios.push_back(kernel_seconds_[i] / reference_seconds_[i]);
    }
    state.counters["x_ref"] = Median(ratios);
    state.counters["ref_ms"] = Median(reference_seconds_) * 1e3;
    state.counters["kernel_ms"] = Median(kernel_seconds_) * 1e3;
  }

 private:
  template <class Kernel>
  double Seconds(Kernel& kernel) {
    benchmark::ClobberMemory();
    const double t0 = NowSeconds(clock_);
    kernel();
    benchmark::ClobberMemory();
    return NowSeconds(clock_) - t0;
  }

  RatioClock clock_;
  std::vector<unsigned char> from_;
  std::vector<unsigned char> to_;
  std::function<void()> reference_;
  std::vector<double> reference_seconds_;
  std::vector<double> kernel_seconds_;
};

// The console report, followed by a table of the per-repetition ratios:
// their minimum and median per benchmark, and, when a target is given, whether
// the median meets it.
class RatioTable : public benchmark::ConsoleReporter {
 public:
  // Target ratio of a benchmark (by name and label), or 0 for none.
  using Target = std::function<double(const std::string& name, const std::string& label)>;
  explicit RatioTable(std::string reference, Target target = nullptr)
      : reference_(std::move(reference)), target_(std::move(target)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto ratio = run.counters.find("x_ref");
      if (ratio == run.counters.end() || run.error_occurred) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      Row& row = rows_[name];
      row.label = run.report_label;
      if (run.run_type == Run::RT_Iteration) {
        row.ratios.push_back(ratio->second.value);
        row.reference_ms.push_back(run.counters.at("ref_ms").value);
      } else if (run.aggregate_name == "median") {
        row.median = ratio->second.value;
      } else if (run.aggregate_name == "min") {
        row.min = ratio->second.value;
      }
    }
  }

  // Prints the table; returns how many benchmarks missed their target.
  int PrintTable() const {
    struct Line {
      std::string name, label;
      double min, median, reference_ms, target;
    };
    std::vector<Line> lines;
    for (const auto& [name, row] : rows_) {
      Line line{name, row.label, row.min, row.median, Median(row.reference_ms), 0};
      if (!row.ratios.empty()) {
        line.min = *std::min_element(row.ratios.begin(), row.ratios.end());
        line.median = Median(row.ratios);
      }
      if (target_) line.target = target_(name, row.label);
      lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.median < b.median; });
    std::printf("\nRatios to %s, per repetition (each the median of its iterations):\n", reference_.c_str());
    std::printf("%-40s %-36s %8s %8s %8s %s\n", "benchmark", "label", "min", "median", "ref_ms", "target");
    int missed = 0;
    for (const Line& l : lines) {
      std::string verdict;
      if (l.target > 0) {
        const bool met = l.median <= l.target;
        missed += !met;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f %s", l.target, met ? "met" : "MISSED");
        verdict = buffer;
      }
      std::printf("%-40s %-36s %8.3f %8.3f %8.3f %s\n", l.name.c_str(), l.label.c_str(), l.min, l.median,
                  l.reference_ms, verdict.c_str());
    }
    if (target_) std::printf("%d of %zu miss their target (median)\n", missed, lines.size());
    return missed;
  }

 private:
  struct Row {
    std::string label;
    std::vector<double> ratios;
    std::vector<double> reference_ms;
    double min = 0;
    double median = 0;
  };
  std::string reference_;
  Target target_;
  std::map<std::string, Row> rows_;
};

// main() of a benchmark executable that reports ratios.
inline int RunWithRatioTable(int argc, char** argv, const std::string& reference,
                             RatioTable::Target target = nullptr) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioTable table(reference, std::move(target));
  benchmark::RunSpecifiedBenchmarks(&table);
  table.PrintTable();
  benchmark::Shutdown();
  return 0;
}

// The per-repetition minimum among the aggregates, next to the library's
// mean, median and standard deviation.
inline double Least(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

}  // namespace kv::bench
