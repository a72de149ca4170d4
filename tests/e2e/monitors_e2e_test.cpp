// The show on several monitors, each case on display servers of its own:
// Xvfb with RandR monitors, with Xinerama screens or without shared memory,
// Xephyr with Xinerama heads, sway with two headless outputs run as an
// unprivileged user. A case whose server is not installed is skipped with a
// message.

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kGreen = 0x00FF00;  // the root window's colour: nothing covers it

// Pixels of the scene (640 x 360, blocks above row 270) stretched onto an
// 800 x 600 monitor at `left`: each block is 400 x 225.
uint32_t BlockAt(int left, int block) { return Pixel(left + (block % 2 == 0 ? 200 : 600), block < 2 ? 100 : 330); }

bool Installed(const char* program) { return ::access(program, X_OK) == 0; }

// Runs a shell command line; true when it exited with 0.
bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A process started from `argv`, ended with SIGTERM when this goes.
class Process {
 public:
  // With `displayFd`, the process is told a descriptor (-displayfd) on which
  // it writes its display number, which Number() then returns.
  Process(std::vector<std::string> argv, bool displayFd) {
    int fds[2] = {-1, -1};
    if (displayFd && ::pipe(fds) == 0) argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(fds[1])});
    pid_ = ::fork();
    if (pid_ == 0) {
      if (fds[0] >= 0) ::close(fds[0]);
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    if (fds[1] >= 0) ::close(fds[1]);
    if (fds[0] < 0) return;
    std::string digits;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') digits.push_back(c);
    ::close(fds[0]);
    if (!digits.empty()) number_ = std::atoi(digits.c_str());
  }
  ~Process() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    Wait();
  }
  // Waits for the process to end by itself.
  void Wait() {
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  int Number() const { return number_; }
  std::string Display() const { return ":" + std::to_string(number_); }

 private:
  pid_t pid_ = -1;
  int number_ = -1;
};

// The preferences file beside the fixture's screensaver.
void WritePreferences(const ShowFixture& fixture, const std::string& text) {
  const fs::path scr(fixture.Screensaver());
  std::ofstream(fs::path(scr).replace_extension(".ini"), std::ios::binary) << text;
}

// Starts the show (with `env`) and expects its scene over the whole 800 x 600
// monitor at 0,0 within 15 s; `context` names the case in failures.
pid_t StartShowOnTheFirstMonitor(ShowFixture& fixture, const std::vector<std::string>& env = {},
                                 const std::string& context = "") {
  const pid_t pid = fixture.Start({"/S"}, env);
  EXPECT_TRUE(WaitFor(15000, [] { return Near(BlockAt(0, 0), kBlockColors[0]); }))
      << context << std::hex << BlockAt(0, 0);
  EXPECT_TRUE(Near(BlockAt(0, 3), kBlockColors[3])) << context;
  return pid;
}

// A key ends the show, which exits with 0.
void EndShowWithAKey(ShowFixture& fixture, pid_t pid, const std::string& context = "") {
  ASSERT_TRUE(Xdotool("key a")) << context;
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0) << context;
}

// Xvfb 1600 x 600 as two RandR monitors of 800 x 600, L (primary) and R.
class TwoMonitors {
 public:
  TwoMonitors() : server_({"Xvfb", "-noreset", "-screen", "0", "1600x600x24"}, true) {
    if (server_.Number() < 0) return;
    ::setenv("DISPLAY", server_.Display().c_str(), 1);
    ok_ = Shell("xsetroot -solid '#00ff00'") && Shell("xrandr --setmonitor L 800/0x600/0+0+0 screen") &&
          Shell("xrandr --setmonitor R 800/0x600/0+800+0 none");
  }
  bool Ok() const { return ok_; }

 private:
  Process server_;
  bool ok_ = false;
};

TEST(Monitors, RandrMonitorsAreCoveredAndFollowHotPlug) {
  if (!Installed("/usr/bin/xrandr")) GTEST_SKIP() << "xrandr is not installed";
  TwoMonitors monitors;
  ASSERT_TRUE(monitors.Ok());
  ShowFixture fixture;
  const pid_t pid = StartShowOnTheFirstMonitor(fixture);
  for (const int x : {800, 1200, 1599}) EXPECT_EQ(Pixel(x, 300), 0x000000u) << x;

  // A monitor that goes takes its window; one that comes is black within a second.
  ASSERT_TRUE(Shell("xrandr --delmonitor R"));
  EXPECT_TRUE(WaitFor(1500, [] { return Pixel(1200, 300) == kGreen; })) << std::hex << Pixel(1200, 300);
  ASSERT_TRUE(Shell("xrandr --setmonitor R2 400/0x600/0+1200+0 none"));
  EXPECT_TRUE(WaitFor(1000, [] { return Pixel(1300, 300) == 0x000000u && Pixel(1599, 599) == 0x000000u; }))
      << std::hex << Pixel(1300, 300);
  EXPECT_EQ(Pixel(1000, 300), kGreen);
  EXPECT_TRUE(Near(BlockAt(0, 0), kBlockColors[0]));
  EndShowWithAKey(fixture, pid);
}

// The user's Monitors choice: 1 mirrors the show onto R (the same size
// here), 2 spans one show over both (the blocks are then 800 wide).
TEST(Monitors, MirrorAndSpanFollowTheUsersChoice) {
  if (!Installed("/usr/bin/xrandr")) GTEST_SKIP() << "xrandr is not installed";
  TwoMonitors monitors;
  ASSERT_TRUE(monitors.Ok());
  struct Case {
    const char* monitors;
    int leftBlockOnR, rightBlockOnR;
  };
  for (const Case c : {Case{"1", 0, 1}, Case{"2", 1, 1}}) {
    ShowFixture fixture;
    WritePreferences(fixture, std::string("[Setting]\r\nMonitors=") + c.monitors + "\r\n");
    const pid_t pid = fixture.Start({"/S"});
    const auto shown = [&] {
      return Near(Pixel(1000, 100), kBlockColors[c.leftBlockOnR]) &&
             Near(Pixel(1400, 100), kBlockColors[c.rightBlockOnR]);
    };
    EXPECT_TRUE(WaitFor(15000, shown)) << c.monitors << ": " << std::hex << Pixel(1000, 100);
    EXPECT_TRUE(Near(Pixel(200, 100), kBlockColors[0])) << c.monitors;
    EndShowWithAKey(fixture, pid, c.monitors);
  }
}

// The geometries ("WxH+X+Y") of the top-level windows that carry a class,
// as the X server reports them, sorted.
std::vector<std::string> ClassedWindowGeometries() {
  std::vector<std::string> geometries;
  FILE* out = ::popen("xwininfo -root -children 2>/dev/null", "r");
  if (out == nullptr) return geometries;
  char line[1024];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    const std::string text(line);
    const size_t classed = text.find("\": (\"");
    if (classed == std::string::npos) continue;
    const size_t end = text.find(')', classed);
    const size_t start = text.find_first_not_of(' ', end + 1);
    if (end == std::string::npos || start == std::string::npos) continue;
    geometries.push_back(text.substr(start, text.find(' ', start) - start));
  }
  ::pclose(out);
  std::sort(geometries.begin(), geometries.end());
  return geometries;
}

// Xephyr with two screens joined by Xinerama reports one RandR output: the
// second head is known only to Xinerama, and is covered all the same, also
// where the toolkit counts in units of two pixels.
TEST(Monitors, XineramaHeadsTheToolkitDoesNotKnowAreBlack) {
  if (!Installed("/usr/bin/Xephyr")) GTEST_SKIP() << "Xephyr is not installed";
  Process host({"Xvfb", "-noreset", "-screen", "0", "1600x700x24"}, true);
  ASSERT_GE(host.Number(), 0);
  ::setenv("DISPLAY", host.Display().c_str(), 1);
  Process nested({"Xephyr", "-noreset", "+xinerama", "-screen", "800x600", "-screen", "640x480"}, true);
  ASSERT_GE(nested.Number(), 0);
  ::setenv("DISPLAY", nested.Display().c_str(), 1);
  ASSERT_TRUE(WaitFor(5000, [] { return Shell("xsetroot -solid '#00ff00'"); }));
  for (const char* scale : {"1", "2"}) {
    ShowFixture fixture;
    const pid_t pid =
        StartShowOnTheFirstMonitor(fixture, {std::string("QT_SCALE_FACTOR=") + scale}, std::string(scale) + ": ");
    EXPECT_TRUE(WaitFor(2000, [] { return Pixel(1000, 200) == 0x000000u; })) << scale;
    EXPECT_EQ(Pixel(1439, 479), 0x000000u) << scale;
    // One window per head, each of its head's size.
    EXPECT_EQ(ClassedWindowGeometries(), (std::vector<std::string>{"640x480+800+0", "800x600+0+0"})) << scale;
    EndShowWithAKey(fixture, pid, scale);
  }
}

// Xvfb with two screens joined by Xinerama puts both heads at 0,0 (800 x 600
// and 640 x 480 inside it): the show fills the first, and the head inside
// it gets no window of its own.
TEST(Monitors, XvfbXineramaHeadsInsideEachOtherGetOneWindow) {
  Process server({"Xvfb", "-noreset", "+xinerama", "-screen", "0", "800x600x24", "-screen", "1", "640x480x24"}, true);
  ASSERT_GE(server.Number(), 0);
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ShowFixture fixture;
  const pid_t pid = StartShowOnTheFirstMonitor(fixture);
  EXPECT_EQ(ClassedWindowGeometries(), std::vector<std::string>{"800x600+0+0"});
  EndShowWithAKey(fixture, pid);
}

// An X server without shared memory (a remote display) gets the show drawn
// through Qt's painter instead.
TEST(Monitors, AServerWithoutSharedMemoryIsDrawnOnAllTheSame) {
  Process server({"Xvfb", "-noreset", "-extension", "MIT-SHM", "-screen", "0", "800x600x24"}, true);
  ASSERT_GE(server.Number(), 0);
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ShowFixture fixture;
  EndShowWithAKey(fixture, StartShowOnTheFirstMonitor(fixture));
}

// 0xRRGGBB of a pixel of a binary PPM file (0xFFFFFFFF when unreadable).
uint32_t PpmPixel(const std::string& path, int x, int y) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, max = 0;
  in >> magic >> width >> height >> max;
  in.get();
  if (magic != "P6" || x >= width || y >= height) return 0xFFFFFFFFu;
  in.seekg(static_cast<std::streamoff>(in.tellg()) + (static_cast<std::streamoff>(y) * width + x) * 3);
  unsigned char rgb[3] = {};
  if (!in.read(reinterpret_cast<char*>(rgb), 3)) return 0xFFFFFFFFu;
  return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

// sway with two headless outputs (800 x 600, then 640 x 480 on its right),
// as an unprivileged user: the show on the first, the second black from the
// first second on.
TEST(Monitors, WaylandOutputsAreCoveredUnprivileged) {
  if (!Installed("/usr/bin/sway") || !Installed("/usr/bin/grim")) GTEST_SKIP() << "sway or grim is not installed";
  ShowFixture fixture;
  const std::string dir = fixture.Folder() + "/wayland";
  fs::create_directory(dir);
  std::vector<std::string> asUser;
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user 'nobody' to run sway as";
    for (const std::string& path : {fixture.Folder(), dir, fixture.Folder() + "/run"}) {
      ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << path;
    }
    ::chmod(fixture.Folder().c_str(), 0755);
    asUser = {"runuser", "-u", "nobody", "--"};
  }
  std::ofstream(dir + "/sway.conf") << "output HEADLESS-1 resolution 800x600 position 0,0\n"
                                       "output HEADLESS-2 resolution 640x480 position 800,0\n"
                                       "output * bg #00ff00 solid_color\n";
  const std::string run = fixture.Folder() + "/run";
  auto command = [&](const std::string& display, std::vector<std::string> tail) {
    std::vector<std::string> argv = asUser;
    argv.insert(argv.end(), {"env", "-i", "PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + run, "HOME=" + dir,
                             "WLR_BACKENDS=headless", "WLR_HEADLESS_OUTPUTS=2", "WLR_RENDERER=pixman",
                             "WLR_LIBINPUT_NO_DEVICES=1", "QT_QPA_PLATFORM=wayland", "SDL_AUDIODRIVER=dummy"});
    if (!display.empty()) argv.push_back("WAYLAND_DISPLAY=" + display);
    argv.insert(argv.end(), tail.begin(), tail.end());
    return argv;
  };
  Process sway(command("", {"sway", "-c", dir + "/sway.conf"}), false);
  // The compositor's socket in the runtime folder: wayland-N.
  std::string socket;
  ASSERT_TRUE(WaitFor(10000, [&] {
    for (const auto& entry : fs::directory_iterator(run)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) socket = name;
    }
    return !socket.empty();
  }));
  auto client = [&](std::vector<std::string> tail) { return command(socket, std::move(tail)); };
  Process show(client({fixture.Screensaver(), "/S"}), false);
  const std::string first = dir + "/first.ppm";
  const std::string second = dir + "/second.ppm";
  const auto grab = [&] {
    Process(client({"grim", "-t", "ppm", "-o", "HEADLESS-1", first}), false).Wait();
    Process(client({"grim", "-t", "ppm", "-o", "HEADLESS-2", second}), false).Wait();
  };
  EXPECT_TRUE(WaitFor(15000, [&] {
    grab();
    return Near(PpmPixel(first, 200, 100), kBlockColors[0]) && PpmPixel(second, 320, 240) == 0x000000u;
  })) << std::hex << PpmPixel(first, 200, 100) << " " << PpmPixel(second, 320, 240);
  EXPECT_EQ(PpmPixel(second, 639, 479), 0x000000u);
  EXPECT_TRUE(Near(PpmPixel(first, 600, 330), kBlockColors[3]));
}

}  // namespace
}  // namespace kv::e2e
