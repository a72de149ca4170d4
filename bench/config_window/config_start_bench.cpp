// From exec of a screensaver with a 30 MB payload of 60 scenes, started with
// /C, to the first paint of its designed window (a thumbnail grid of every
// scene, a preview and a marker panel).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "image/bitmap32.h"
#include "image/jpeg_codec.h"
#include "package/pack_marker.h"
#include "package/pack_reader.h"
#include "scene/area_colors.h"
#include "scene/area_mask.h"
#include "scene/scene_writer.h"

// Last: Xlib defines macros that clash with names above.
#include "bench/common/process_probe.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Sixty 800 x 600 scenes; the marker position below assumes the form's 800 x 600 client area.
constexpr int kScenes = 60;
constexpr int kSceneW = 800;
constexpr int kSceneH = 600;

using bench::RootPixel;

// A scene of its own colours with fine detail (a JPEG of about half a
// megabyte) and water in its lower third.
void WriteScene(const std::string& path, int index) {
  Bitmap32 background(kSceneW, kSceneH);
  // The seed depends on the index, so each scene gets its own noise sequence.
  uint32_t seed = 2654435761u * static_cast<uint32_t>(index + 1);
  for (int y = 0; y < kSceneH; ++y) {
    for (int x = 0; x < kSceneW; ++x) {
      // Each pixel advances the generator; bits 24 to 28 give a noise value of 0 to 31.
      seed = seed * 1664525u + 1013904223u;
      const uint32_t noise = (seed >> 24) & 0x1F;
      // Red ramps left to right and green top to bottom, each shifted per scene and wrapped by &
      // 0xFF; for example, x = 400 in scene 1 gives 400 * 255 / 800 = 127, plus 37 = 164.
      const uint32_t r = (x * 255 / kSceneW + index * 37) & 0xFF;
      const uint32_t g = (y * 255 / kSceneH + index * 53) & 0xFF;
      // Noise is XORed into red and green, and blue is noise * 5 (at most 155); alpha is always
      // opaque.
      background.SetPixel(x, y, 0xFF000000u | ((r ^ noise) << 16) | ((g ^ noise) << 8) | (noise * 5));
    }
  }
  // The mask starts at 0 everywhere; rows 400 to 599 (600 * 2 / 3 onward) take AreaColors[1], and
  // the single entry in data.Areas supplies their waves.
  Bitmap32 mask(kSceneW, kSceneH, 0);
  for (int y = kSceneH * 2 / 3; y < kSceneH; ++y)
    for (int x = 0; x < kSceneW; ++x) mask.SetPixel(x, y, AreaColors[1]);
  SceneFileData data;
  // The preview is a flat colour, so only the background carries detail.
  data.PreviewJpeg = EncodeJpeg(Bitmap32(160, 120, 0xFF406080u), 85);
  data.BackgroundJpeg = EncodeJpeg(background, 92);
  data.MaskWords = EncodeAreaMask(mask);
  TWaveParam water;
  water.Amplitude = 3;
  water.WaveCount = 10;
  water.Speed = 8;
  water.Horizontal = water.Vertical = 1;
  water.Period = 360;
  data.Areas = {water};
  WriteSceneFile(data, path);
}

// Wraps the form text between a header of "1" and the text's line count and a trailer of "1", "0",
// "0". For this text the count is 34.
std::string FormFile() {
  const std::string text =
      "object MainWindow: TForm\r\n"
      "  Caption = 'Bench'\r\n  ClientWidth = 800\r\n  ClientHeight = 600\r\n  ShowButtons = True\r\n"
      "  object Grid: TKVThumbnail2\r\n"
      "    Left = 0\r\n    Top = 0\r\n    Width = 400\r\n    Height = 600\r\n    Tag = 1\r\n"
      "    ShowCheckBox = True\r\n    ShowTitle = True\r\n    PictureWidth = 96\r\n    PictureHeight = 72\r\n"
      "  end\r\n"
      "  object Preview: TKVPreview\r\n"
      "    Left = 400\r\n    Top = 0\r\n    Width = 400\r\n    Height = 300\r\n    Tag = 1\r\n"
      "  end\r\n"
      "  object Marker: TPanel\r\n"
      "    Left = 400\r\n    Top = 300\r\n    Width = 400\r\n    Height = 300\r\n    Tag = 1\r\n"
      "    Color = clLime\r\n    Caption = ''\r\n    BevelOuter = bvNone\r\n"
      "  end\r\n"
      "end\r\n";
  // Counts '\n' characters, so each CRLF-ended line counts once.
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return "1\r\n" + std::to_string(lines) + "\r\n" + text + "1\r\n0\r\n0\r\n";
}

void BM_ConfigStartToFirstPaint(benchmark::State& state) {
  // The directory name uses the process id, so concurrent runs get separate directories.
  const std::string dir = (fs::temp_directory_path() / ("kv-cbench-" + std::to_string(::getpid()))).string();
  fs::create_directories(dir + "/project");
  const std::string runtimeDir = dir + "/run";
  fs::create_directories(runtimeDir);
  // The child gets this directory as XDG_RUNTIME_DIR, with access for the owner only.
  fs::permissions(runtimeDir, fs::perms::owner_all);
  std::string list = "[FileList]\r\n";
  for (int i = 0; i < kScenes; ++i) {
    const std::string name = "scene" + std::to_string(i) + ".kvp";
    WriteScene(dir + "/project/" + name, i);
    list += name + "=1\r\n";
  }
  // The streams are binary, so the CRLF line ends reach the files unchanged.
  std::ofstream(dir + "/project/KVGUI.wui", std::ios::binary) << FormFile();
  std::ofstream(dir + "/project/project.ini", std::ios::binary)
      << list << "[General]\r\nProductName=Bench\r\n[Default]\r\nStretch=1\r\nSound=0\r\n";
  uintmax_t size = 0;
  // Sums only the top-level project files (scenes, form, ini) written so far.
  for (const auto& entry : fs::directory_iterator(dir + "/project")) size += entry.file_size();
  // The filler tops the total up to exactly 30,000,000 bytes. For example, scenes totalling 28.4
  // MB get a 1.6 MB filler; a project already at 30 MB gets none.
  if (size < 30'000'000u) {
    // Media the window does not open: the rest of the 30 MB.
    std::ofstream filler(dir + "/project/filler.bin", std::ios::binary);
    std::string block(30'000'000u - size, '\0');
    // Overwrites the zeros with a byte pattern that varies with i.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 13);
    filler.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  const std::string scr = dir + "/Bench.scr";
  Display* display = XOpenDisplay(nullptr);
  // Without a display or a packed file, the benchmark is skipped and everything it created is
  // removed.
  if (display == nullptr || !bench::PackWithKvtool(dir + "/project", scr)) {
    state.SkipWithError("needs an X display and a packed screensaver");
    if (display != nullptr) XCloseDisplay(display);
    fs::remove_all(dir);
    return;
  }
  const Screen* screen = DefaultScreenOfDisplay(display);
  // The marker panel's centre on the centred window.
  const int markerX = WidthOfScreen(screen) / 2 + 200;
  const int markerY = HeightOfScreen(screen) / 2 + 150;
  // 0x00FF00 is the lime the Marker panel is painted with.
  auto marked = [&] { return RootPixel(display, markerX, markerY) == 0x00FF00; };
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The child execs the screensaver with /C; if exec fails, _exit(127) leaves without running
    // the parent's destructors.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
      ::execl(scr.c_str(), scr.c_str(), "/C", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    bool shown = false;
    // Polls the root pixel every millisecond, for at most 20 s.
    while (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      shown = marked();
      if (!shown) ::usleep(1000);
    }
    // The time runs from before fork to the first lime sample, so it includes up to one poll
    // interval; it is recorded even when the window never showed.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    if (!shown) {
      state.SkipWithError("the window never appeared");
      break;
    }
    while (marked()) ::usleep(10000);
  }
  // The payload alone: what follows the runtime image and its marker.
  const PackStart start = FindPackStart(scr);
  // Counts the bytes from start.offset - kPackMarkerSize to the end of the file, in millions.
  state.counters["payload_mb"] =
      (static_cast<double>(fs::file_size(scr)) - static_cast<double>(start.offset - kPackMarkerSize)) / 1e6;
  XCloseDisplay(display);
  fs::remove_all(dir);
}
// Three iterations, each timed by hand from fork to first paint.
BENCHMARK(BM_ConfigStartToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
