/*
 * Detects the best SIMD level once and allows an environment variable to lower it. Keeps a
 * process-wide active level that starts at the supported one and can be lowered but never raised
 * above it. Both are function statics, set up on first use. The active level is an atomic with
 * relaxed ordering, so it orders no other memory.
 */
#include "render/simd_level.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace kv {
namespace {

SimdLevel Detect() {
  SimdLevel level = SimdLevel::kBaseline;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) level = SimdLevel::kAvx2;
  // AVX-512 is taken only on top of AVX2, and only when all four subsets that the kernels target
  // are present.
  if (level == SimdLevel::kAvx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq")) {
    level = SimdLevel::kAvx512;
  }
#endif
  if (const char* cap = std::getenv("KV_SIMD_LEVEL")) {
    // Only baseline and avx2 are matched, and only a lower level is taken, so the variable can cap
    // the level but not raise it. "avx512" or any other value changes nothing.
    for (SimdLevel l : {SimdLevel::kBaseline, SimdLevel::kAvx2}) {
      if (std::strcmp(cap, SimdLevelName(l)) == 0 && l < level) level = l;
    }
  }
  return level;
}

std::atomic<SimdLevel>& Active() {
  static std::atomic<SimdLevel> active{SupportedSimdLevel()};
  return active;
}

}  // namespace

SimdLevel SupportedSimdLevel() {
  static const SimdLevel supported = Detect();
  return supported;
}

SimdLevel ActiveSimdLevel() { return Active().load(std::memory_order_relaxed); }

SimdLevel SetSimdLevel(SimdLevel level) {
  // Relies on the enum's order: kBaseline < kAvx2 < kAvx512.
  const SimdLevel set = level < SupportedSimdLevel() ? level : SupportedSimdLevel();
  Active().store(set, std::memory_order_relaxed);
  return set;
}

const char* SimdLevelName(SimdLevel level) {
  switch (level) {
    case SimdLevel::kAvx512:
      return "avx512";
    case SimdLevel::kAvx2:
      return "avx2";
    case SimdLevel::kBaseline:
      break;
  }
  return "baseline";
}

}  // namespace kv
