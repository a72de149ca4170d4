#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace kv::bench {

// The machine is shared: benchmarks time the thread's CPU time (page faults
// included), which other processes do not stretch.
inline double ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

inline double CpuNsSince(double start) { return ThreadCpuNs() - start; }

// With --benchmark_repetitions: the least of the runs, the figure least
// disturbed by other work on the machine.
inline double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace kv::bench
