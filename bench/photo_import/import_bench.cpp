// Importing photos (decode, turn, reduce to 3840 x 2160, encode, write the
// scene) on the pool, timed against a bare full-size decode of the same files
// on one thread, interleaved. Photos of KV_BENCH_MEGAPIXELS (default 24) in
// a number of KV_BENCH_PHOTOS (default 4; 100 for the full measure):
//
//   KV_BENCH_PHOTOS=100 build/bench/photo_import/kv_photo_import_bench
//
// peak_MB is the process's peak resident size, which the pool keeps at a few
// pictures whatever their number. 100 photos of 24 MP on two cores shared
// with other builds: 2.16 x the bare decode (28 s), peak 248 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/common/interleaved_ratio.h"
#include "image/jpeg_codec.h"
#include "photo_import/import_pool.h"

namespace kv::bench {
namespace {

namespace fs = std::filesystem;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// A photo-like picture: smooth light with fine texture, so the JPEG has the
// size and the decode the work of a real photo.
Bitmap32 PhotoLike(int32_t width, int32_t height, uint32_t seed) {
  Bitmap32 picture(width, height);
  uint32_t noise = seed * 2654435761u + 1;
  for (int32_t y = 0; y < height; ++y) {
    uint32_t* row = picture.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>(noise >> 28) - 8;
      const auto c = [&](double v) { return static_cast<uint32_t>(std::clamp(v + grain, 0.0, 255.0)); };
      const double u = double(x) / width, v = double(y) / height;
      row[x] = 0xFF000000u | c(90 + 120 * u + 30 * std::sin(y * 0.01)) << 16 | c(140 - 60 * v + 20 * std::sin(x * 0.013)) << 8 |
               c(200 - 150 * v * u);
    }
  }
  return picture;
}

class Photos {
 public:
  Photos() : folder_(fs::temp_directory_path() / ("kv_photo_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    const double megapixels = EnvInt("KV_BENCH_MEGAPIXELS", 24);
    const auto height = static_cast<int32_t>(std::sqrt(megapixels * 1e6 / 1.5));
    const auto width = static_cast<int32_t>(height * 1.5);
    const int count = EnvInt("KV_BENCH_PHOTOS", 4);
    // A few distinct pictures stand for the folder; each file is its own.
    std::vector<std::vector<uint8_t>> jpegs;
    for (int i = 0; i < std::min(count, 2); ++i) jpegs.push_back(EncodeJpeg(PhotoLike(width, height, i + 1), 90));
    for (int i = 0; i < count; ++i) {
      const std::string path = (folder_ / ("photo" + std::to_string(i) + ".jpg")).string();
      const auto& jpeg = jpegs[static_cast<size_t>(i) % jpegs.size()];
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
      jobs_.push_back({path, (folder_ / ("photo" + std::to_string(i) + ".kvp")).string()});
    }
  }
  ~Photos() { fs::remove_all(folder_); }
  const std::vector<PhotoJob>& Jobs() const { return jobs_; }

 private:
  fs::path folder_;
  std::vector<PhotoJob> jobs_;
};

// Reads and decodes every file at full size, one after the other.
void BareDecode(const std::vector<PhotoJob>& jobs) {
  tjhandle handle = tjInitDecompress();
  std::vector<uint8_t> pixels;
  for (const PhotoJob& job : jobs) {
    std::ifstream in(job.source, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, sub = 0, cs = 0;
    tjDecompressHeader3(handle, bytes.data(), bytes.size(), &w, &h, &sub, &cs);
    pixels.resize(size_t(w) * size_t(h) * 4);
    tjDecompress2(handle, bytes.data(), bytes.size(), pixels.data(), w, w * 4, h, TJPF_BGRA, 0);
    benchmark::DoNotOptimize(pixels.data());
  }
  tjDestroy(handle);
}

void BM_ImportPhotos(benchmark::State& state) {
  const Photos photos;
  InterleavedRatio ratio([&] { BareDecode(photos.Jobs()); }, RatioClock::kWall);
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] {
      size_t taken = 0;
      ImportPhotos(photos.Jobs(), {}, 2, [&](size_t, const PhotoOutcome& outcome) { taken += outcome.ok; });
      if (taken != photos.Jobs().size()) state.SkipWithError("a photo was not taken");
    }));
  }
  ratio.Report(state);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["photos"] = static_cast<double>(photos.Jobs().size());
  state.SetLabel("vs bare decode, 1 thread");
}
BENCHMARK(BM_ImportPhotos)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv::bench

int main(int argc, char** argv) {
  return kv::bench::RunWithRatioTable(argc, argv, "a bare full-size decode of the same files on one thread");
}
