#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::bench {

// The reference cross-fade: each blue, green and red byte w of `work` becomes
// (w * (256 - a) + i * a) >> 8 with i the byte of `image`; alpha stays. Plain
// C, compiled for the machine that runs the benchmark (-march=native).
void NativeBlend(uint32_t* work, const uint32_t* image, size_t pixels, uint32_t a);

}  // namespace kv::bench
