// The render benchmarks' table: engine steps with weather (1000 flakes or
// drops) have a target of 1.5 times a frame memcpy.
#include <string>

#include "bench/common/interleaved_ratio.h"

int main(int argc, char** argv) {
  return kv::bench::RunWithRatioTable(
      argc, argv, "a memcpy of one 1920x1080 frame", [](const std::string& name, const std::string&) {
        const bool weather = name == "BM_Step/weather:1" || name == "BM_Step/weather:2";
        return weather ? 1.5 : 0.0;
      });
}
