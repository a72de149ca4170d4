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
#include <string>
#include <vector>

#include "tests/e2e/config_fixture.h"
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

bool HaveXscreensaver() {
  return fs::exists("/usr/bin/xscreensaver") && fs::exists("/usr/bin/xscreensaver-command");
}

// Gives a file made by the test to the user the desktop runs as.
void GiveToUser(const std::string& path) {
  if (::getuid() != 0) return;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr || ::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
    throw std::runtime_error("chown " + path);
  }
}

// Every file below a folder.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_directory()) files.push_back(e.path().string());
  }
  return files;
}

// The words of a desktop entry's Exec value (string escapes, then quotes).
std::vector<std::string> ExecWords(const std::string& entry) {
  const size_t at = entry.find("\nExec=");
  std::string value = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
  std::string unescaped;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char c = value[++i];
      unescaped += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      unescaped += value[i];
    }
  }
  std::vector<std::string> words(1);
  bool quoted = false;
  for (size_t i = 0; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    if (quoted && c == '\\' && i + 1 < unescaped.size()) {
      words.back() += unescaped[++i];
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

// `--install` as the user, from a file that came without its run bit and
// whose product name tries to run a command; xscreensaver then runs it on
// -activate (and nothing else), and `--uninstall` gives the user's settings
// back and leaves no file behind.
TEST(Xscreensaver, InstalledByItselfItRunsOnActivateAndGoesAgain) {
  if (!HaveXscreensaver()) GTEST_SKIP() << "xscreensaver is not installed";
  ShowFixture fixture;
  Desktop desktop;
  const std::string witness = desktop.Home() + "/pwned";
  const std::string project = fixture.Folder() + "/project/project.ini";
  std::string ini = ReadText(project);
  ini.replace(ini.find("ProductName=E2E"), 15,
              "ProductName=Sea\\n- touch " + witness + "\\n\"x\" touch " + witness + " $(touch " + witness + ")");
  { std::ofstream(project, std::ios::binary) << ini; }
  const std::string scr = desktop.Home() + "/Sea Scenes.scr";
  const std::string kvtool = std::string(std::getenv("KV_BUILD_DIR")) + "/tools/kvtool/kvtool";
  ASSERT_EQ(std::system((kvtool + " pack " + Quote(fixture.Folder() + "/project") + " -o " + Quote(scr) +
                         " >/dev/null").c_str()),
            0);
  ASSERT_EQ(::chmod(scr.c_str(), 0644), 0);
  GiveToUser(scr);
  const std::string own_settings = "timeout:\t0:30:00\nmode:\t\trandom\nlock:\t\tFalse\n";
  const std::string prefs = desktop.Home() + "/.xscreensaver";
  { std::ofstream(prefs, std::ios::binary) << own_settings; }
  const std::string data = desktop.Home() + "/.local/share";
  EXPECT_EQ(desktop.Run("chmod +x " + Quote(scr)), 0);
  std::string said;
  if (::getuid() == 0) {
    // Left behind by a sudo run: the user cannot read it, so nothing is
    // written and it stays as it is.
    ASSERT_EQ(::chmod(prefs.c_str(), 0600), 0);
    EXPECT_EQ(desktop.Run(Quote(scr) + " --install"), 1);
    EXPECT_EQ(ReadText(prefs), own_settings);
    EXPECT_TRUE(FilesBelow(data).empty());
  }
  GiveToUser(prefs);

  ASSERT_EQ(desktop.Run(Quote(scr) + " --install", &said), 0) << said;
  EXPECT_NE(said.find("--uninstall"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(data + "/kvsaver/xscreensaver/sea-scenes.scr"));
  EXPECT_TRUE(fs::exists(data + "/applications/kvsaver-sea-scenes.desktop"));

  desktop.StartDaemon();
  ASSERT_TRUE(WaitFor(15000, [&] { return desktop.Run("xscreensaver-command -version") == 0; }));
  EXPECT_EQ(desktop.Run("xscreensaver-command -activate"), 0);
  EXPECT_TRUE(WaitFor(20000, ShowsScene)) << std::hex << Pixel(320, 130);
  EXPECT_FALSE(fs::exists(witness));
  desktop.Run("xscreensaver-command -deactivate");

  ASSERT_EQ(desktop.Run(Quote(scr) + " --uninstall", &said), 0) << said;
  EXPECT_EQ(ReadText(prefs), own_settings);
  EXPECT_TRUE(FilesBelow(data).empty());
  EXPECT_FALSE(fs::exists(witness));
}

// "Show frame rate" in xscreensaver's settings appends -fps: the show then
// carries the frame rate and CPU load in its bottom-left corner.
TEST(Xscreensaver, FpsDrawsTheFrameRateOverTheShow) {
  ShowFixture fixture;
  const pid_t pid = fixture.Start({"-root", "-fps"});
  ASSERT_TRUE(WaitFor(20000, ShowsScene)) << fixture.Stderr();
  auto text_pixels = [] {
    int yellow = 0;
    for (int y = 680; y < 716; ++y) {
      for (const uint32_t p : ScreenRow(0, y, 160)) yellow += Near(p, 0xFFFF00, 8) ? 1 : 0;
    }
    return yellow;
  };
  EXPECT_TRUE(WaitFor(5000, [&] { return text_pixels() > 50; })) << text_pixels();
  ::kill(pid, SIGTERM);
  EXPECT_EQ(fixture.WaitExit(pid, 10000), 0);
}

// The desktop entry opens the designed window of the installed copy, with
// the choices made beside the original in force.
TEST(Xscreensaver, TheDesktopEntryOpensTheWindowWithTheCarriedChoices) {
  if (!HaveXscreensaver()) GTEST_SKIP() << "xscreensaver is not installed";
  ShowFixture fixture(ShowFixture::Content::kConfiguration);
  Desktop desktop;
  const std::string scr = desktop.Home() + "/E2E.scr";
  fs::copy_file(fixture.Screensaver(), scr);
  ASSERT_EQ(::chmod(scr.c_str(), 0755), 0);
  GiveToUser(scr);
  // The author's picture 3, green, selected before installing.
  { std::ofstream(desktop.Home() + "/E2E.ini") << "[Setting]\nIndex=3\n"; }
  GiveToUser(desktop.Home() + "/E2E.ini");
  ASSERT_EQ(desktop.Run(Quote(scr) + " --install --keep-mode"), 0);

  const std::string entry = ReadText(desktop.Home() + "/.local/share/applications/kvsaver-e2e.desktop");
  const std::string icon = desktop.Home() + "/.local/share/kvsaver/xscreensaver/e2e.png";
  EXPECT_NE(entry.find("\nIcon=" + icon + "\n"), std::string::npos) << entry;
  EXPECT_EQ(ReadText(icon).substr(0, 4), "\x89PNG");
  const std::vector<std::string> exec = ExecWords(entry);
  ASSERT_EQ(exec.size(), 2u);
  EXPECT_EQ(exec[0], desktop.Home() + "/.local/share/kvsaver/xscreensaver/e2e.scr");
  const std::string pid_file = desktop.Home() + "/.pid";
  desktop.Run(Quote(exec[0]) + " " + Quote(exec[1]) + " & echo $! >" + Quote(pid_file));
  const auto window = FindWindow(kMainCaption, 15000);
  ASSERT_TRUE(window);
  EXPECT_TRUE(WaitFor(5000, [&] {
    return Near(Pixel(window->x + kPreviewSpot.x, window->y + kPreviewSpot.y), kGreenColor);
  })) << std::hex << Pixel(window->x + kPreviewSpot.x, window->y + kPreviewSpot.y);
  AskToClose(window->id);
  EXPECT_TRUE(WindowGone(kMainCaption, 10000));
  EXPECT_EQ(desktop.Run(Quote(scr) + " --uninstall"), 0);
}

}  // namespace
}  // namespace kv::e2e
