// Unpacking a screensaver's payload at start: the marker scan over the
// program image and the extraction of a 30 MB payload into a workspace. Each
// result carries the time of a memcpy of one 1920 x 1080 frame, measured in
// this process, as a ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "package/pack_reader.h"
#include "package/pack_writer.h"
#include "package/payload.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Seconds per memcpy of one 1920 x 1080 frame of 32-bit pixels.
double FrameMemcpySeconds() {
  std::vector<uint32_t> a(1920 * 1080, 0xFF102030u), b(a.size());
  constexpr int kRounds = 50;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof a[0]);
    benchmark::DoNotOptimize(b.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

std::string Noise(size_t size, uint32_t seed) {
  std::string out(size, '\0');
  uint32_t x = seed;
  for (auto& c : out) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return out;
}

// A 12 MB program image followed by a payload with 30 MB of media: one large
// file and a few small ones.
struct Screensaver {
  fs::path dir = fs::temp_directory_path() / ("kv-unpack-bench-" + std::to_string(::getpid()));
  fs::path program = dir / "Bench.scr";
  fs::path workspace = dir / "Bench";
  Screensaver() {
    fs::create_directories(workspace);
    const std::vector<std::string> media = {Noise(30u << 20, 1), Noise(36000, 2), Noise(5000, 3), Noise(1, 4)};
    const std::string payload =
        PackBytes({PackBytes({"[FileList]\r\n", "", ""}), "big.bin\r\nscene.kvp\r\nsound.wav\r\none.txt\r\n",
                   PackBytes(media), "0\r\n"});
    // The image holds no marker: PackBytes always starts with one.
    std::string image = Noise(12u << 20, 5);
    std::ofstream out(program, std::ios::binary);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
  }
  ~Screensaver() { fs::remove_all(dir); }
  void ClearWorkspace() const {
    for (const auto& e : fs::directory_iterator(workspace)) fs::remove(e.path());
  }
};

void ReportRatio(benchmark::State& state) {
  const double memcpy = FrameMemcpySeconds();
  state.counters["frame_memcpy_ms"] = memcpy * 1e3;
  state.counters["vs_memcpy"] = benchmark::Counter(static_cast<double>(state.iterations()) * memcpy,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The scan for the marker: it reads the whole 12 MB program image.
void BM_FindPackStart(benchmark::State& state) {
  const Screensaver saver;
  for (auto _ : state) {
    if (!FindPackStart(saver.program.string()).found) state.SkipWithError("no marker");
  }
  ReportRatio(state);
}
BENCHMARK(BM_FindPackStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole payload into the workspace: the four records, then the media.
void BM_ExtractPayload30MB(benchmark::State& state) {
  const Screensaver saver;
  const std::string folder = saver.workspace.string() + "/";
  for (auto _ : state) {
    const auto payload = ExtractPayload(saver.program.string(), folder);
    if (payload.written.size() != 8) state.SkipWithError("files missing");
    state.PauseTiming();
    saver.ClearWorkspace();
    state.ResumeTiming();
  }
  ReportRatio(state);
}
BENCHMARK(BM_ExtractPayload30MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
