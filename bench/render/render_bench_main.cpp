// The render benchmarks' table: engine steps with weather (1000 flakes or
// drops), at the SIMD level this CPU runs, have a target of 1.5 times a frame
// memcpy.
#include <string>

#include "bench/common/interleaved_ratio.h"
#include "render/simd_level.h"

int main(int argc, char** argv) {
  return kv::bench::RunWithRatioTable(
      argc, argv, "a memcpy of one 1920x1080 frame", [](const std::string& name, const std::string&) {
        const std::string level = "/simd:" + std::to_string(static_cast<int>(kv::SupportedSimdLevel()));
        const bool weather = name.starts_with("BM_Step/weather:1") || name.starts_with("BM_Step/weather:2");
        return weather && name.ends_with(level) ? 1.5 : 0.0;
      });
}
