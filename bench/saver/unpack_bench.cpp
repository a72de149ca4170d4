// Unpacking a screensaver's payload at start: the marker scan over the
// program image and the extraction of a 30 MB payload into a workspace, on
// the wall clock, each call next to a memcpy of one 1920 x 1080 frame
// (bench/common).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/interleaved_ratio.h"
#include "package/pack_reader.h"
#include "package/pack_writer.h"
#include "package/payload.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr size_t kFrameBytes = size_t{1920} * 1080 * 4;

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
    const std::vector<std::string> media = {Noise(30u << 20, 1), Noise(36000, 2), Noise(5000, 3),
                                            Noise(1, 4)};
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

// The scan for the marker: it reads the whole 12 MB program image.
void BM_FindPackStart(benchmark::State& state) {
  const Screensaver saver;
  bench::InterleavedRatio ratio(kFrameBytes, bench::RatioClock::kWall);
  bool found = true;
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time([&] { found = found && FindPackStart(saver.program.string()).found; }));
  }
  if (!found) state.SkipWithError("no marker");
  ratio.Report(state);
}
BENCHMARK(BM_FindPackStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

// The whole payload into the workspace: three control files and the media
// (the media pack goes straight into its files).
void BM_ExtractPayload30MB(benchmark::State& state) {
  const Screensaver saver;
  const std::string folder = saver.workspace.string() + "/";
  bench::InterleavedRatio ratio(kFrameBytes, bench::RatioClock::kWall);
  bool complete = true;
  for (auto _ : state) {
    state.SetIterationTime(ratio.Time(
        [&] { complete = complete && ExtractPayload(saver.program.string(), folder).written.size() == 7; }));
    saver.ClearWorkspace();
  }
  if (!complete) state.SkipWithError("files missing");
  ratio.Report(state);
}
BENCHMARK(BM_ExtractPayload30MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::Least);

}  // namespace
}  // namespace kv

int main(int argc, char** argv) {
  return kv::bench::RunWithRatioTable(argc, argv, "a memcpy of one 1920x1080 frame");
}
