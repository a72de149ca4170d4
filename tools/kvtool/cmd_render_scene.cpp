// kvtool render scene: frames of a scene's animation on a manual clock, as PNGs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/error.h"
#include "image/png_codec.h"
#include "render/anim_engine.h"
#include "render/fit_scene.h"
#include "scene/project.h"
#include "tools/kvtool/command_options.h"
#include "tools/kvtool/command_registry.h"

namespace kv::tool {
namespace {

// Splits at the first lowercase 'x' only, so "640X480" is refused. Each side must be 1 to 16384,
// and "640x480x2" fails because its height text "480x2" is not a whole number.
void FitSize(const std::string& text, int32_t& width, int32_t& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError{"--fit takes WIDTHxHEIGHT, not '" + text + "'"};
  width = static_cast<int32_t>(WholeOption("--fit width", text.substr(0, x), 1, 16384));
  height = static_cast<int32_t>(WholeOption("--fit height", text.substr(x + 1), 1, 16384));
}

// Four digits cover every index, since --frames stops at 9999 and the last file is then
// frame_9999.png.
std::string FrameName(int32_t k) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%04d.png", static_cast<int>(k));
  return name;
}

// Options may come in any order around the one positional scene file. A repeated option keeps its
// last value.
int RunRenderScene(const std::vector<std::string>& args) {
  std::string file;
  std::string out;
  int32_t frames = 10;
  uint32_t stepMs = 33;
  uint32_t clockStart = 1000;
  int32_t speed = 100;
  bool fit = false;
  int32_t fitWidth = 0;
  int32_t fitHeight = 0;
  bool proportional = false;
  bool weather = true;
  OptionCursor c(args);
  while (c.Next()) {
    const std::string& a = c.Arg();
    if (a == "-o") {
      out = c.Value();
    } else if (a == "--frames") {
      frames = static_cast<int32_t>(WholeOption(a, c.Value(), 0, 9999));
    } else if (a == "--step-ms") {
      stepMs = static_cast<uint32_t>(WholeOption(a, c.Value(), 0, std::numeric_limits<int32_t>::max()));
    } else if (a == "--clock-start") {
      clockStart = static_cast<uint32_t>(WholeOption(a, c.Value(), 0, std::numeric_limits<uint32_t>::max()));
    } else if (a == "--speed") {
      speed = static_cast<int32_t>(WholeOption(a, c.Value(), 1, 100000));
    } else if (a == "--fit") {
      fit = true;
      FitSize(c.Value(), fitWidth, fitHeight);
    } else if (a == "--proportional") {
      proportional = true;
    } else if (a == "--no-weather") {
      weather = false;
    } else if (c.IsOption()) {
      throw UsageError{"unknown option " + a};
    } else if (file.empty()) {
      file = a;
    } else {
      throw UsageError{"give one scene file"};
    }
  }
  if (file.empty()) throw UsageError{"give the scene file"};
  if (out.empty()) throw UsageError{"-o DIR is required"};

  TProject scene;
  if (!scene.LoadFromFile(file)) throw Error("Cannot load scene " + file + ": " + scene.LastError());
  // Speed and fitting are applied to the loaded scene before the engine attaches it.
  scene.SetSpeed(speed);
  if (fit) FitScene(proportional, scene, fitWidth, fitHeight);

  std::error_code ec;
  // Errors from create_directories are dropped. The is_directory test below catches both a failed
  // create and a path that names an existing file.
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out)) throw Error("Cannot create the folder " + out);
  const std::filesystem::path dir(out);

  ManualClock clock(clockStart);
  TAnimEngine engine(clock);
  engine.AttachScene(scene);
  engine.SetWeather(false);
  engine.Prepare();
  // Prepare runs with weather off. Weather is switched on afterwards only when --no-weather was
  // not given and the scene's weather kind is above zero.
  if (weather) engine.SetWeather(scene.Weather.Kind > 0);
  // Frame 0 is the prepared picture at clockStart. Frame k is taken after k advances, at
  // clockStart + k * stepMs, so with the defaults frame 10 is at 1330.
  SavePng(engine.CurrentFrame(), (dir / FrameName(0)).string());
  for (int32_t k = 1; k <= frames; ++k) {
    clock.Advance(stepMs);
    engine.Step();
    SavePng(engine.CurrentFrame(), (dir / FrameName(k)).string());
  }
  // The count includes frame 0, so --frames 10 reports 11 files. The size is read from the last
  // frame.
  std::printf("%d frames of %dx%d written to %s\n", static_cast<int>(frames + 1),
              static_cast<int>(engine.CurrentFrame().Width()), static_cast<int>(engine.CurrentFrame().Height()),
              out.c_str());
  return 0;
}

KV_TOOL_COMMAND("render scene",
                "render scene FILE.KVP -o DIR [--frames N] [--step-ms D] [--clock-start T] [--speed P] "
                "[--fit WxH] [--proportional] [--no-weather]",
                "frames of a scene's animation as PNGs (manual clock)", RunRenderScene);

}  // namespace
}  // namespace kv::tool
