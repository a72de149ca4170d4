#pragma once
// Probes of the start benchmarks, which run a screensaver as a child process
// and watch the X screen for its first picture.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kv::bench {

// The folder of the running benchmark executable.
inline std::string SelfDir() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::filesystem::path(std::string(buffer, static_cast<size_t>(n))).parent_path().string()
               : ".";
}

// One pixel of the root window, 0x00RRGGBB.
inline uint32_t RootPixel(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const auto pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// Packs `project` into `scr` with the build tree's kvtool, on the build's
// runtime or on $KV_BENCH_RUNTIME. False when packing failed.
inline bool PackWithKvtool(const std::string& project, const std::string& scr) {
  const char* runtime = std::getenv("KV_BENCH_RUNTIME");
  const std::string command = SelfDir() + "/../../tools/kvtool/kvtool pack " + project + " -o " + scr +
                              (runtime != nullptr ? std::string(" --runtime ") + runtime : std::string()) +
                              " > /dev/null";
  return std::system(command.c_str()) == 0;
}

}  // namespace kv::bench
