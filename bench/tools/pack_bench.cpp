// kvtool pack on a project of 256 MB and of 1 GB (ten files each, sparse, so
// that making them costs no disk): the packer's peak resident memory, which
// must stay below 64 MB whatever the size, and its throughput.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <string>

namespace kv {
namespace {

namespace fs = std::filesystem;

struct Project {
  fs::path dir = fs::temp_directory_path() / ("kv-pack-bench-" + std::to_string(::getpid()));
  explicit Project(int64_t bytes) {
    fs::create_directories(dir / "proj");
    std::ofstream ini(dir / "proj/project.ini");
    ini << "[FileList]\n";
    for (int i = 0; i < 10; ++i) {
      const std::string name = "picture" + std::to_string(i) + ".BMP";
      ini << name << "=1\n";
      const int fd = ::open((dir / "proj" / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::ftruncate(fd, bytes / 10) != 0) throw std::runtime_error("cannot make " + name);
      ::close(fd);
    }
  }
  ~Project() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

// Runs kvtool pack; the child's peak resident set in bytes.
int64_t PackPeakBytes(const Project& project) {
  const std::string kvtool = std::string(KV_BUILD_DIR) + "/tools/kvtool/kvtool";
  const std::string in = (project.dir / "proj").string();
  const std::string out = (project.dir / "Out.scr").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execl(kvtool.c_str(), "kvtool", "pack", in.c_str(), "-o", out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("kvtool pack failed");
  }
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

void BM_Pack(benchmark::State& state) {
  const Project project(state.range(0) << 20);
  int64_t peak = 0;
  for (auto _ : state) peak = std::max(peak, PackPeakBytes(project));
  state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / (1 << 20);
  if (peak >= int64_t{64} << 20) state.SkipWithError("peak memory of 64 MB or more");
}
BENCHMARK(BM_Pack)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
