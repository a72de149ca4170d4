// Designed windows on Qt's offscreen platform: opening a window with a
// 200-scene grid up to its first paint, repainting a full 1280 x 800 grid,
// and the preview pane showing a 1024 x 768 scene at 320 x 240 (reported
// against loading the scene alone).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "image/jpeg_codec.h"
#include "platform/forms/designed_form_window.h"
#include "platform/forms/qt_designed_window_factory.h"
#include "platform/forms/scene_preview.h"
#include "platform/forms/thumbnail_grid.h"
#include "scene/area_mask.h"
#include "scene/project.h"
#include "scene/scene_writer.h"

namespace kv {
namespace {

// A picture with detail, so that its JPEG is as costly as a photograph's.
Bitmap32 Painting(int32_t width, int32_t height, uint32_t seed) {
  Bitmap32 picture(width, height);
  // The + 1 keeps seed 0 from starting the generator at zero.
  uint32_t state = seed * 2654435761u + 1;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const uint32_t noise = (state >> 24) & 0x1F;
      const uint32_t r = (x * 255 / width + noise) & 0xFF;
      const uint32_t g = (y * 255 / height + noise) & 0xFF;
      // Red ramps across the width, green down the height, and blue along the diagonal with a
      // per-seed shift; each adds noise of 0 to 31 and wraps by & 0xFF.
      const uint32_t b = ((x + y) * 3 + seed * 40 + noise) & 0xFF;
      picture.SetPixel(x, y, 0xFF000000u | (r << 16) | (g << 8) | b);
    }
  }
  return picture;
}

// Owns a temporary directory named with the process id; scenes are written into it, and the whole
// directory is removed on destruction, with errors ignored.
class SceneFolder {
 public:
  SceneFolder() {
    path_ = std::filesystem::temp_directory_path() / ("kv_forms_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~SceneFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Writes a scene titled with its file name: a 160 x 120 preview, a full-size background and an
  // all-zero mask, so it has no areas. Returns the file's path.
  std::string WriteScene(const std::string& name, int32_t width, int32_t height, uint32_t seed) {
    SceneFileData scene;
    scene.Title = name;
    scene.PreviewJpeg = EncodeJpeg(Painting(160, 120, seed));
    scene.BackgroundJpeg = EncodeJpeg(Painting(width, height, seed));
    scene.MaskWords = EncodeAreaMask(Bitmap32(width, height, 0));
    const std::string file = (path_ / name).string();
    WriteSceneFile(scene, file);
    return file;
  }

 private:
  std::filesystem::path path_;
};

// The folder is created on first use and removed at program exit.
SceneFolder& Folder() {
  static SceneFolder folder;
  return folder;
}

const std::vector<std::string>& TwoHundredScenes() {
  // Writes s0.KVP to s199.KVP at 64 x 48 once, on the first call; later calls return the same
  // list.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> list;
    for (int i = 0; i < 200; ++i) list.push_back(Folder().WriteScene("s" + std::to_string(i) + ".KVP", 64, 48, i));
    return list;
  }();
  return files;
}

// Fills both the integer and the boolean from one number, so 1 serves either kind and any nonzero
// value means true.
FormProperty Property(const char* name, FormValue::Kind kind, int64_t integer) {
  FormProperty p{name, {}, 1};
  p.value.kind = kind;
  p.value.integer = integer;
  p.value.boolean = integer != 0;
  return p;
}

// A window whose only child is a thumbnail grid filling its client area.
FormObject GridWindow(int32_t width, int32_t height) {
  FormObject grid;
  grid.name = "Grid";
  grid.className = "TKVThumbnail2";
  grid.properties = {Property("Width", FormValue::Kind::Integer, width),
                     Property("Height", FormValue::Kind::Integer, height),
                     Property("ShowCheckBox", FormValue::Kind::Boolean, 1),
                     Property("ShowTitle", FormValue::Kind::Boolean, 1)};
  FormObject window;
  window.name = "MainWindow";
  window.className = "TfmKVConfigWindow";
  window.properties = {Property("ClientWidth", FormValue::Kind::Integer, width),
                       Property("ClientHeight", FormValue::Kind::Integer, height)};
  window.children = {grid};
  return window;
}

// Create, fill the grid with 200 scenes, show and paint once.
void BM_OpenWindowWith200SceneGridToFirstPaint(benchmark::State& state) {
  // The scenes are written before the loop, so file creation is not timed.
  const auto& files = TwoHundredScenes();
  QtDesignedWindowFactory factory;
  for (auto _ : state) {
    auto window = factory.Create(GridWindow(640, 480));
    QDialog& dialog = static_cast<QtDesignedWindow&>(*window).Dialog();
    // Controls()[0] is the grid because it is the window's only child.
    window->Controls()[0]->AsThumbnailGrid()->SetFiles(files);
    dialog.show();
    // repaint paints at once, so the first paint falls inside the iteration.
    dialog.repaint();
    dialog.hide();
  }
}
BENCHMARK(BM_OpenWindowWith200SceneGridToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_RepaintFullGrid1280x800(benchmark::State& state) {
  const auto& files = TwoHundredScenes();
  ThumbnailGrid grid;
  grid.SetShowCheckBox(true);
  // Argument 1 times the grid with titles, 0 without them.
  grid.SetShowTitle(state.range(0) != 0);
  grid.resize(1280, 800);
  grid.SetFiles(files);
  grid.show();
  // Handles pending show and layout events before the timed loop.
  QApplication::processEvents();
  for (auto _ : state) grid.viewport()->repaint();
  // Columns times the rows that fit in 800 px, plus one row that is only partly visible; for
  // example, a row height of 100 counts 9 rows.
  state.counters["cells"] = static_cast<double>(grid.Layout().columnCount * (800 / grid.Layout().rowHeight + 1));
}
BENCHMARK(BM_RepaintFullGrid1280x800)->ArgName("titles")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The mean of 20 loads, each into a fresh TProject.
double SecondsPerSceneLoad(const std::string& file) {
  constexpr int kRuns = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    TProject scene;
    benchmark::DoNotOptimize(scene.LoadFromFile(file));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void BM_ShowFile1024x768SceneInto320x240(benchmark::State& state) {
  // Static, so the file is written once however often the benchmark function runs.
  static const std::string file = Folder().WriteScene("big.KVP", 1024, 768, 7);
  ScenePreview preview;
  preview.resize(320, 240);
  // The load is measured before the loop, outside the benchmark's timing.
  const double load = SecondsPerSceneLoad(file);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) preview.ShowFile(file);
  const double show = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  state.counters["scene_load_ms"] = load * 1000;
  // Show time over load time; for example, 12 ms to show and 10 ms to load gives 1.2.
  state.counters["x_scene_load"] = show / load;
}
BENCHMARK(BM_ShowFile1024x768SceneInto320x240)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  // Uses the offscreen platform unless the environment already names one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The QApplication must exist before any widget; it sees argv before benchmark parses the rest.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
