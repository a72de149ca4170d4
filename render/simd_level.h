#pragma once
// The instruction sets the hot pixel kernels are built for. The build targets
// plain x86-64; each kernel is also compiled for AVX2 and for AVX-512, and the
// level is picked once from what the CPU and the OS support. Every level gives
// the same pixels: the kernels are integer code.
#include <cstdint>

namespace kv {

enum class SimdLevel : int32_t { kBaseline = 0, kAvx2 = 1, kAvx512 = 2 };

// The best level of this CPU, capped by $KV_SIMD_LEVEL ("baseline", "avx2",
// "avx512") when set, e.g. to time one level against another.
SimdLevel SupportedSimdLevel();

// The level the kernels use now: SupportedSimdLevel() unless lowered.
SimdLevel ActiveSimdLevel();

// Sets the active level, never above the supported one; returns the level set.
// Tests run each level in turn against the baseline.
SimdLevel SetSimdLevel(SimdLevel level);

const char* SimdLevelName(SimdLevel level);

// Attributes of a kernel's AVX2 and AVX-512 copies: the instruction set, and
// every call inside inlined, so that the whole kernel is compiled for it.
#if defined(__x86_64__) && defined(__clang__)
#define KV_TARGET_AVX2 __attribute__((target("avx2"), flatten))
#define KV_TARGET_AVX512 \
  __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512dq"), min_vector_width(512), flatten))
#elif defined(__x86_64__)
#define KV_TARGET_AVX2 __attribute__((target("avx2"), flatten))
#define KV_TARGET_AVX512 \
  __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512dq,prefer-vector-width=512"), flatten))
#else
#define KV_TARGET_AVX2 __attribute__((flatten))
#define KV_TARGET_AVX512 __attribute__((flatten))
#endif

// The one of three builds of a kernel that the active level runs.
template <class Fn>
Fn PickSimd(Fn baseline, Fn avx2, Fn avx512) {
  switch (ActiveSimdLevel()) {
    case SimdLevel::kAvx512:
      return avx512;
    case SimdLevel::kAvx2:
      return avx2;
    case SimdLevel::kBaseline:
      break;
  }
  return baseline;
}

}  // namespace kv

// Defines Name(args...) that runs Body(args...) compiled for the active level.
// Body is an inline function (or template) of the kernel's file.
#define KV_SIMD_KERNEL(Name, Body)                         \
  template <class... Args>                                 \
  void Name##Baseline(Args&&... args) {                    \
    Body(static_cast<Args&&>(args)...);                    \
  }                                                        \
  template <class... Args>                                 \
  KV_TARGET_AVX2 void Name##Avx2(Args&&... args) {         \
    Body(static_cast<Args&&>(args)...);                    \
  }                                                        \
  template <class... Args>                                 \
  KV_TARGET_AVX512 void Name##Avx512(Args&&... args) {     \
    Body(static_cast<Args&&>(args)...);                    \
  }                                                        \
  template <class... Args>                                 \
  void Name(Args&&... args) {                              \
    switch (::kv::ActiveSimdLevel()) {                     \
      case ::kv::SimdLevel::kAvx512:                       \
        return Name##Avx512(static_cast<Args&&>(args)...); \
      case ::kv::SimdLevel::kAvx2:                         \
        return Name##Avx2(static_cast<Args&&>(args)...);   \
      case ::kv::SimdLevel::kBaseline:                     \
        break;                                             \
    }                                                      \
    Name##Baseline(static_cast<Args&&>(args)...);          \
  }
