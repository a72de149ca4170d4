#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::e2e {

// The test scene's background: four coloured blocks over a band of water.
inline constexpr int32_t kSceneWidth = 640;
inline constexpr int32_t kSceneHeight = 360;
inline constexpr int32_t kWaterTop = 270;
inline constexpr uint32_t kBlockColors[4] = {0xC03020, 0x20A040, 0x2040C0, 0xE0C020};  // TL, TR, BL, BR
inline constexpr uint32_t kWaterColor = 0x103060;
inline constexpr uint32_t kPreviewColor = 0x8040A0;
// The two still pictures (400 x 300, a BMP and a JPEG) of the picture show.
inline constexpr uint32_t kFirstPictureColor = 0xC03020;
inline constexpr uint32_t kSecondPictureColor = 0x2040C0;

// A screensaver packed from a generated project, and the processes run from it.
class ShowFixture {
 public:
  enum class Content {
    // One scene with a looping sound, stretched to the screen; a preview
    // picture.
    kScene,
    // The same through the scaled surface: composed at 640 x 480 and scaled
    // by the GPU keeping that 4:3 shape.
    kSceneScaled,
    // Two still pictures in list order, fitted keeping their proportions,
    // one second each, joined by a 1.5 s fade.
    kTwoPictures,
    // The configuration window's project (tests/e2e/config_fixture.h).
    kConfiguration,
  };
  // Writes the project into a fresh folder and packs it with kvtool.
  explicit ShowFixture(Content content = Content::kScene);
  // A screensaver of the given project.ini and media files (name, bytes),
  // written without kvtool pack's checks.
  ShowFixture(const std::string& projectIni, const std::vector<std::pair<std::string, std::string>>& media);
  ~ShowFixture();

  const std::string& Screensaver() const { return scr_; }
  // The workspace the runtime unpacks into ($XDG_RUNTIME_DIR/<base name>/).
  std::string Workspace() const { return runtime_dir_ + "/E2E/"; }
  std::string Folder() const { return dir_; }

  // Starts the screensaver with the arguments and extra environment; its
  // stderr goes to StderrFile() (appended).
  pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  // Waits up to `ms` for the process to end; its exit code, or -1 while it
  // still runs (-2 when it died by a signal).
  int WaitExit(pid_t pid, int ms);
  // What the screensavers started since the fixture was made wrote on stderr.
  std::string Stderr() const;
  std::string StderrFile() const { return dir_ + "/stderr.txt"; }
  // The largest resident size of an ended process, in KiB (0 before it ended).
  long PeakKilobytes(pid_t pid) const;

 private:
  // Makes the fixture's folder with its runtime folder; returns the project folder.
  std::string MakeFolders();
  void Pack(const std::string& project);

  std::string dir_;
  std::string runtime_dir_;
  std::string scr_;
  std::vector<pid_t> started_;
  std::vector<std::pair<pid_t, long>> peaks_;
};

// 0xRRGGBB of a pixel of a window (0 = the root window).
uint32_t Pixel(int x, int y, unsigned long window = 0);
// 0xRRGGBB of `width` pixels of row `y` of the screen from column `x`
// (empty when the display cannot be read).
std::vector<uint32_t> ScreenRow(int x, int y, int width);
// Waits up to `ms` until the X server reports the pointer at (x, y).
bool WaitForPointer(int x, int y, int ms);
// Whether two colours differ by at most `tolerance` in every channel.
bool Near(uint32_t a, uint32_t b, int tolerance = 24);
// Waits until `pred` holds, testing every 50 ms, at most `ms`.
bool WaitFor(int ms, const std::function<bool()>& pred);
// Runs xdotool with the arguments; true when it succeeded.
bool Xdotool(const std::string& args);
void SleepMs(int ms);

// A plain window of the test's own, mapped (a host for the preview and the
// xscreensaver mode).
class TestWindow {
 public:
  TestWindow(int x, int y, int w, int h);
  ~TestWindow();
  unsigned long Id() const { return window_; }
  // Gives the window the keyboard focus; true when the server reports it.
  bool TakeFocus();

 private:
  void* display_;
  unsigned long window_;
};

}  // namespace kv::e2e
