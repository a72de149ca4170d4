// Loads arbitrary bytes as a scene and, when they load as a small picture,
// animates it: water areas, mirror images, jitter and weather with whatever
// parameters the bytes hold, over steps of the elapsed times the last bytes
// give.
#include "base/clock.h"
#include "fuzz/scene/fuzz_input_file.h"
#include "render/anim_engine.h"
#include "scene/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzInput("engine", data, size);
  if (path.empty()) return 0;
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
