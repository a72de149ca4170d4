#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "bench/scene/thread_cpu_time.h"
#include "image/jpeg_codec.h"
#include "scene/area_colors.h"
#include "scene/area_mask.h"
#include "scene/project.h"
#include "scene/scene_writer.h"

namespace kv {
namespace {

using bench::CpuNsSince;
using bench::Least;
using bench::ThreadCpuNs;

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
    path = (std::filesystem::temp_directory_path() / ("kv_bench_" + std::to_string(::getpid()) + ".kvp")).string();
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
    tjDecompress2(handle_, jpeg.data(), jpeg.size(), reinterpret_cast<unsigned char*>(out.data()), w, w * 4, h,
                  TJPF_BGRA, 0);
  }

 private:
  tjhandle handle_;
};

// TProject::LoadFromFile as the show calls it: a new scene object for every
// file, the previous one dropped. Each iteration also times the bare decode
// of the file's two JPEG streams and a memcpy of the 1024 x 768 frame, so
// the ratios compare runs made under the same load of the machine.
void BM_LoadScene1024(benchmark::State& state) {
  Fixture f;
  BareDecoder bare;
  std::vector<uint32_t> background(1024 * 768), preview(160 * 120);
  bare.Decode(f.data.BackgroundJpeg, background);
  std::vector<uint32_t> a(1024 * 768, 1), b(1024 * 768);
  double loadNs = 0;
  double decodeNs = 0;
  double copyNs = 0;
  for (auto _ : state) {
    auto t0 = ThreadCpuNs();
    bare.Decode(f.data.BackgroundJpeg, background);
    bare.Decode(f.data.PreviewJpeg, preview);
    decodeNs += CpuNsSince(t0);
    t0 = ThreadCpuNs();
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    copyNs += CpuNsSince(t0);
    t0 = ThreadCpuNs();
    auto scene = std::make_unique<TProject>();
    if (!scene->LoadFromFile(f.path)) state.SkipWithError(scene->LastError().c_str());
    scene.reset();
    loadNs += CpuNsSince(t0);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadNs / n / 1e6;
  state.counters["decode_ms"] = decodeNs / n / 1e6;
  state.counters["ratio_to_decode"] = loadNs / decodeNs;
  state.counters["ratio_to_memcpy"] = loadNs / copyNs;
}
BENCHMARK(BM_LoadScene1024)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ComputeStatistics("min", Least);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
