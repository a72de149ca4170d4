// A screensaver installed with kvtool for an unprivileged user and run by the
// real xscreensaver daemon (which refuses to run as root).
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/e2e/e2e_fixture.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs commands as the unprivileged user (nobody, when the test runs as
// root) with a home folder of its own and the test's X display.
class Desktop {
 public:
  Desktop() {
    char pattern[] = "/tmp/kv-xss-home-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    home_ = pattern;
    ::chmod(home_.c_str(), 0755);
    if (const char* auth = std::getenv("XAUTHORITY")) fs::copy_file(auth, home_ + "/.Xauthority");
    if (::getuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr) throw std::runtime_error("no user nobody");
      prefix_ = "runuser -u nobody -- ";
      for (const auto& entry : fs::recursive_directory_iterator(home_)) {
        if (::chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) throw std::runtime_error("chown");
      }
      if (::chown(home_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) throw std::runtime_error("chown");
    }
  }
  ~Desktop() {
    if (daemon_ > 0) {
      Run("xscreensaver-command -exit");
      for (int i = 0; i < 100 && ::waitpid(daemon_, nullptr, WNOHANG) == 0; ++i) SleepMs(50);
      ::kill(daemon_, SIGKILL);
      ::waitpid(daemon_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  const std::string& Home() const { return home_; }
  std::string Command(const std::string& command) const {
    const char* display = std::getenv("DISPLAY");
    return prefix_ + "env -u XDG_RUNTIME_DIR -u XDG_DATA_HOME HOME=" + Quote(home_) +
           " XAUTHORITY=" + Quote(home_ + "/.Xauthority") + " DISPLAY=" + Quote(display ? display : "") +
           " TMPDIR=" + Quote(home_) + " " + command;
  }
  // Exit code; what it wrote to stdout goes to `out`.
  int Run(const std::string& command, std::string* out = nullptr) const {
    const std::string file = home_ + "/.out";
    const int status = std::system((Command(command) + " >" + Quote(file) + " 2>/dev/null").c_str());
    if (out) *out = ReadText(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void StartDaemon() {
    daemon_ = ::fork();
    if (daemon_ == 0) {
      const std::string command = Command("xscreensaver -no-splash") + " >/dev/null 2>&1";
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

 private:
  std::string home_;
  std::string prefix_;
  pid_t daemon_ = -1;
};

bool ShowsScene() {
  // The test scene stretched to the 1280 x 720 screen: one colour per quarter.
  return Near(Pixel(320, 130), kBlockColors[0]) && Near(Pixel(960, 130), kBlockColors[1]) &&
         Near(Pixel(320, 400), kBlockColors[2]) && Near(Pixel(960, 400), kBlockColors[3]);
}

TEST(Xscreensaver, SelectingTheInstalledModeShowsTheShow) {
  if (!fs::exists("/usr/bin/xscreensaver") || !fs::exists("/usr/bin/xscreensaver-command")) {
    GTEST_SKIP() << "xscreensaver is not installed";
  }
  ShowFixture fixture;
  Desktop desktop;
  const std::string scr = desktop.Home() + "/Sea Scenes.scr";
  fs::copy_file(fixture.Screensaver(), scr);
  ASSERT_EQ(::chmod(scr.c_str(), 0755), 0);
  const std::string kvtool = std::string(std::getenv("KV_BUILD_DIR")) + "/tools/kvtool/kvtool";
  std::string installed;
  ASSERT_EQ(desktop.Run(kvtool + " xscreensaver install " + Quote(scr) + " --config-dir " +
                            Quote(desktop.Home() + "/no-config"),
                        &installed),
            0);
  std::smatch select;
  ASSERT_TRUE(std::regex_search(installed, select, std::regex("\"select\": ([0-9]+)"))) << installed;
  const std::string program = desktop.Home() + "/.local/share/kvsaver/xscreensaver/sea-scenes";
  EXPECT_TRUE(fs::exists(program));
  const std::string prefs = ReadText(desktop.Home() + "/.xscreensaver");
  EXPECT_NE(prefs.find(program + " --root"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("maze --root"), std::string::npos) << "xscreensaver's own modes are kept";

  desktop.StartDaemon();
  // The daemon takes a moment before it answers.
  ASSERT_TRUE(WaitFor(15000, [&] { return desktop.Run("xscreensaver-command -select " + select.str(1)) == 0; }));
  EXPECT_TRUE(WaitFor(20000, ShowsScene)) << std::hex << Pixel(320, 130);

  EXPECT_EQ(desktop.Run(kvtool + " xscreensaver remove sea-scenes"), 0);
  EXPECT_EQ(ReadText(desktop.Home() + "/.xscreensaver").find(program), std::string::npos);
  EXPECT_FALSE(fs::exists(program));
}

}  // namespace
}  // namespace kv::e2e
