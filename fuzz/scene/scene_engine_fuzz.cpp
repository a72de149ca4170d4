// Loads arbitrary bytes as a scene and, when they load as a small picture,
// animates it: water areas, mirror images, jitter and weather with whatever
// parameters the bytes hold, over steps of the elapsed times the last bytes
// give.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "base/clock.h"
#include "render/anim_engine.h"
#include "scene/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kv_fuzz_engine_" + std::to_string(::getpid()) + ".kvp";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  kv::TProject project;
  if (!project.LoadFromFile(path)) return 0;
  if (static_cast<int64_t>(project.Background.Width()) * project.Background.Height() > 128 * 128) return 0;
  project.SetSpeed(size > 0 ? 10 + data[size - 1] * 2 : 100);
  kv::ManualClock clock(size > 1 ? uint32_t{data[size - 2]} << 24 : 0);
  kv::TAnimEngine engine(clock);
  engine.AttachScene(project);
  engine.SetWeather(false);
  engine.Prepare();
  engine.SetWeather(project.Weather.Kind > 0);
  for (size_t i = 0; i < 4 && i < size; ++i) {
    clock.Advance(uint32_t{data[i]} * 4);
    engine.Step();
    if (i == 2) engine.ResetFrame();
  }
  return 0;
}
