#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/common/interleaved_ratio.h"
#include "image/jpeg_codec.h"
#include "scene/area_colors.h"
#include "scene/area_mask.h"
#include "scene/project.h"
#include "scene/scene_writer.h"

namespace kv {
namespace {

// A 1024 x 768 scene: a busy background, a small preview, four areas.
struct Fixture {
  SceneFileData data;
  std::string path;
  Fixture() {
    Bitmap32 bg(1024, 768);
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) bg.SetPixel(x, y, 0xFF000000u | uint32_t((x ^ y) * 2654435761u >> 8));
    Bitmap32 mask(1024, 768, 0);
    for (int y = 400; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) mask.SetPixel(x, y, AreaColors[static_cast<size_t>(1 + x / 256)]);
    data.BackgroundJpeg = EncodeJpeg(bg, 85);
    data.PreviewJpeg = EncodeJpeg(Bitmap32(160, 120, 0xFF336699u), 85);
    data.MaskWords = EncodeAreaMask(mask);
    data.Areas.resize(4);
    path = (std::filesystem::temp_directory_path() / ("kv_bench_" + std::to_string(::getpid()) + ".kvp"))
               .string();
    WriteSceneFile(data, path);
  }
  ~Fixture() { std::filesystem::remove(path); }
};

// The bare library decode: one decoder handle, output memory allocated and
// touched beforehand, nothing but the header and the pixels.
class BareDecoder {
 public:
  BareDecoder() : handle_(tjInitDecompress()) {}
  ~BareDecoder() { tjDestroy(handle_); }
  void Decode(const std::vector<uint8_t>& jpeg, std::vector<uint32_t>& out) {
    int w = 0, h = 0, sub = 0, cs = 0;
    tjDecompressHeader3(handle_, jpeg.data(), jpeg.size(), &w, &h, &sub, &cs);
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    tjDecompress2(handle_, jpeg.data(), jpeg.size(), reinterpret_cast<unsigned char*>(out.data()), w, w * 4,
                  h, TJPF_BGRA, 0);
  }

 private:
  tjhandle handle_;
};

// TProject::LoadFromFile as the show calls it: a new scene object for every
// file, the previous one dropped; each load timed next to a memcpy of the
// 1024 x 768 frame (bench/common), thread CPU time.
void BM_LoadScene1024(benchmark::State& state) {
  Fixture f;
  bench::InterleavedRatio ratio(size_t{1024} * 768 * 4);
  bool loaded = true;
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] {
      auto scene = std::make_unique<TProject>();
      loaded = scene->LoadFromFile(f.path) && loaded;
    }));
  }
  if (!loaded) state.SkipWithError("the scene did not load");
  ratio.Report(state);
}
BENCHMARK(BM_LoadScene1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The same load against the bare decode of the file's two JPEG streams.
void BM_LoadScene1024VsDecode(benchmark::State& state) {
  Fixture f;
  BareDecoder bare;
  std::vector<uint32_t> background(1024 * 768), preview(160 * 120);
  bare.Decode(f.data.BackgroundJpeg, background);
  bench::InterleavedRatio ratio(
      [&] {
        bare.Decode(f.data.BackgroundJpeg, background);
        bare.Decode(f.data.PreviewJpeg, preview);
      },
      bench::RatioClock::kThreadCpu);
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] { TProject().LoadFromFile(f.path); }));
  }
  ratio.Report(state);
  state.SetLabel("reference: bare decode");
}
BENCHMARK(BM_LoadScene1024VsDecode)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  return kv::bench::RunWithRatioTable(argc, argv,
                                      "a memcpy of one 1024x768 frame (or the label's reference)");
}
