#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/e2e_fixture.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

// Points well inside each block of the background fitted to 1280 x 720 (the
// scene is stretched to the screen: twice its size).
struct Sample {
  int x, y;
  uint32_t color;
};
constexpr Sample kScreenSamples[] = {{320, 130, kBlockColors[0]},
                                     {960, 130, kBlockColors[1]},
                                     {320, 400, kBlockColors[2]},
                                     {960, 400, kBlockColors[3]}};

bool ShowsScene() {
  for (const auto& s : kScreenSamples) {
    if (!Near(Pixel(s.x, s.y), s.color)) return false;
  }
  return true;
}

// Starts the show and waits for its first frame.
pid_t StartShow(ShowFixture& fixture, const std::vector<std::string>& env = {}) {
  const pid_t pid = fixture.Start({"/S"}, env);
  const bool shown = WaitFor(15000, ShowsScene);
  EXPECT_TRUE(shown) << "no scene on screen (runtime state " << fixture.WaitExit(pid, 0) << "); pixel " << std::hex
                      << Pixel(320, 130);
  SleepMs(300);
  return pid;
}

TEST(Show, FirstSceneFillsTheScreen) {
  ShowFixture fixture;
  const pid_t pid = StartShow(fixture);
  for (const auto& s : kScreenSamples) EXPECT_TRUE(Near(Pixel(s.x, s.y), s.color)) << s.x << "," << s.y;
  // The water band (rows 540 and below) holds the water colours, rippling.
  const uint32_t water = Pixel(640, 650);
  EXPECT_TRUE(Near(water, kWaterColor, 40) || Near(water, kWaterColor + 0x202020, 40)) << std::hex << water;
  EXPECT_TRUE(fs::exists(fixture.Workspace()));
  ASSERT_TRUE(Xdotool("key a"));
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

// On the 16:9 test screen the 4:3 frame fills 960 x 720 between bars of 160.
TEST(Show, ScaledSurfaceKeepsTheFrameShapeOnAWideScreen) {
  ShowFixture fixture(ShowFixture::Content::kSceneScaled);
  const pid_t pid = fixture.Start({"/S"});
  const auto inFrame = [] {
    return Near(Pixel(400, 130), kBlockColors[0]) && Near(Pixel(880, 130), kBlockColors[1]) &&
           Near(Pixel(400, 400), kBlockColors[2]) && Near(Pixel(880, 400), kBlockColors[3]);
  };
  EXPECT_TRUE(WaitFor(15000, inFrame)) << std::hex << Pixel(400, 130);
  for (const int x : {0, 150, 1130, 1279}) EXPECT_EQ(Pixel(x, 360), 0x000000u) << x;
  EXPECT_TRUE(Near(Pixel(170, 130), kBlockColors[0]));
  EXPECT_TRUE(Near(Pixel(1110, 130), kBlockColors[1]));
  ASSERT_TRUE(Xdotool("key a"));
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
}

// A row of the water band, redrawn with new ripples on every frame of the show.
std::vector<uint32_t> WaterRow() { return ScreenRow(0, 600, 1280); }

// Whether a row shows the scene's water (not the black or bare screen of a
// show that is closing).
bool IsWater(const std::vector<uint32_t>& row) {
  if (row.empty()) return false;
  size_t water = 0;
  for (const uint32_t c : row) water += Near(c, kWaterColor, 40) || Near(c, kWaterColor + 0x202020, 40);
  return water * 10 >= row.size() * 9;
}

// Waits until the show has put `count` new frames of the scene on screen, or
// has ended. The show handles its input between frames, and a frame already
// on its way when the input came may show up first: after three new frames
// the input has been handled. The exit code, -1 when the frames came and the
// show still runs.
int WaitForFramesOrExit(ShowFixture& fixture, pid_t pid, int count, int ms) {
  std::vector<uint32_t> last = WaterRow();
  int seen = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    const int code = fixture.WaitExit(pid, 0);
    if (code != -1) return code;
    std::vector<uint32_t> row = WaterRow();
    if (row != last && IsWater(row)) {
      if (++seen == count) return -1;
      last = std::move(row);
    }
    SleepMs(5);
  }
  ADD_FAILURE() << "the show drew no new frames and did not end within " << ms << " ms";
  return -1;
}

// One pointer move of the X server, sent when the previous one has been
// handled: moves that reach the show together count as one.
int MovePointer(ShowFixture& fixture, pid_t pid, int x, int y) {
  EXPECT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y)));
  EXPECT_TRUE(WaitForPointer(x, y, 5000)) << "pointer not at " << x << "," << y;
  return WaitForFramesOrExit(fixture, pid, 3, 20000);
}

TEST(Show, MouseMovesEndItAfterTheIgnoredOnes) {
  ShowFixture fixture;
  const pid_t pid = StartShow(fixture);
  // Five moves are ignored, however far they went; the sixth only records
  // where the mouse is; a move of 2 pixels is still slow enough.
  const int steps[][2] = {{600, 300}, {605, 300}, {610, 300}, {615, 300}, {620, 300}, {625, 300}, {627, 302}};
  for (int i = 0; i < 7; ++i) {
    ASSERT_EQ(MovePointer(fixture, pid, steps[i][0], steps[i][1]), -1) << "ended by move " << i + 1;
  }
  // 3 pixels from the last recorded position ends it.
  int code = MovePointer(fixture, pid, 627, 305);
  if (code == -1) code = fixture.WaitExit(pid, 10000);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

TEST(Show, KeysEndItButF1AndCursorKeysDoNot) {
  ShowFixture fixture;
  const pid_t pid = StartShow(fixture);
  for (const char* key : {"F1", "F1", "F2", "Left", "Shift_L"}) {
    ASSERT_TRUE(Xdotool(std::string("key ") + key));
    EXPECT_EQ(fixture.WaitExit(pid, 500), -1) << key;
  }
  EXPECT_TRUE(ShowsScene());
  ASSERT_TRUE(Xdotool("key Escape"));
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

// A host may end the show as soon as it started it, while the payload is
// still being unpacked or the window set up: the workspace goes all the same.
TEST(Show, SigtermRightAfterStartRemovesTheWorkspace) {
  ShowFixture fixture;
  const pid_t pid = fixture.Start({"/S"});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(fixture.Workspace()) && std::chrono::steady_clock::now() < end) SleepMs(1);
  ASSERT_TRUE(fs::exists(fixture.Workspace()));
  ::kill(pid, SIGTERM);
  EXPECT_EQ(fixture.WaitExit(pid, 10000), 0);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

// An X server of the test's own, which the test may take away.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-noreset", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
    ::close(fds[0]);
  }
  ~PrivateXServer() { Stop(); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // "DISPLAY=:n", empty when the server did not start.
  std::string DisplayVariable() const { return number_.empty() ? std::string() : "DISPLAY=:" + number_; }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string number_;
};

// When the X server goes away under the show, the workspace goes too.
TEST(Show, LosingTheXServerStillRemovesTheWorkspace) {
  ShowFixture fixture;
  PrivateXServer server;
  ASSERT_FALSE(server.DisplayVariable().empty()) << "Xvfb did not start";
  const pid_t pid = fixture.Start({"/S"}, {server.DisplayVariable()});
  ASSERT_TRUE(WaitFor(10000, [&] { return fs::exists(fixture.Workspace()); }));
  SleepMs(1500);
  ASSERT_EQ(fixture.WaitExit(pid, 0), -1) << "the show ended by itself";
  server.Stop();
  EXPECT_NE(fixture.WaitExit(pid, 10000), -1);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

TEST(Show, LoopingSoundIsWrittenByTheDiskDriver) {
  ShowFixture fixture;
  const std::string raw = fixture.Folder() + "/audio.raw";
  const pid_t pid = StartShow(fixture, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
  SleepMs(2500);
  ASSERT_TRUE(Xdotool("key q"));
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
  std::ifstream in(raw, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The largest sample of 16-bit stereo at 44100 Hz from `from` to `to` seconds.
  auto peak = [&bytes](double from, double to) {
    int largest = 0;
    const auto first = static_cast<size_t>(from * 44100) * 4;
    const auto last = std::min(bytes.size(), static_cast<size_t>(to * 44100) * 4);
    for (size_t i = first; i + 1 < last; i += 2) {
      const auto sample =
          static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
      largest = std::max(largest, std::abs(static_cast<int>(sample)));
    }
    return largest;
  };
  ASSERT_GT(bytes.size(), 2u * 44100 * 4) << "under two seconds of audio";
  // The tone's peak of 12000 at -8 dB (SDL_mixer volume 51 of 128): 4781.
  EXPECT_NEAR(peak(0, 1), 4781, 400);
  // The one-second tone loops: it still sounds in the second second.
  EXPECT_NEAR(peak(1.5, 2), 4781, 400);
}

// Whether every channel of `c` lies between those of `a` and `b` while `c`
// is near neither: a blend of the two.
bool IsBlend(uint32_t c, uint32_t a, uint32_t b) {
  if (Near(c, a) || Near(c, b)) return false;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int x = static_cast<int>((c >> shift) & 0xFF);
    const int lo = static_cast<int>(std::min((a >> shift) & 0xFF, (b >> shift) & 0xFF));
    const int hi = static_cast<int>(std::max((a >> shift) & 0xFF, (b >> shift) & 0xFF));
    if (x < lo - 8 || x > hi + 8) return false;
  }
  return true;
}

// Two 4:3 pictures fitted to the 16:9 screen keeping their proportions,
// centred between black bars; every second (counted from the end of a
// transition) the next fades in over 1.5 s.
TEST(Show, StillPicturesAreCentredAndFadeIntoEachOther) {
  ShowFixture fixture(ShowFixture::Content::kTwoPictures);
  const pid_t pid = fixture.Start({"/S"});
  ASSERT_TRUE(WaitFor(15000, [] { return Near(Pixel(640, 360), kFirstPictureColor); }))
      << std::hex << Pixel(640, 360);
  // 960 x 720 at (160, 0).
  EXPECT_EQ(Pixel(150, 360), 0x000000u);
  EXPECT_TRUE(Near(Pixel(170, 360), kFirstPictureColor));
  EXPECT_TRUE(Near(Pixel(1110, 10), kFirstPictureColor));
  EXPECT_EQ(Pixel(1130, 360), 0x000000u);

  // Watch the centre through the fade to the second picture and on to the
  // start of the next fade.
  bool blended = false;
  std::chrono::steady_clock::time_point secondShown{};
  std::chrono::milliseconds secondStayed{-1};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end && secondStayed.count() < 0) {
    const uint32_t c = Pixel(640, 360);
    const auto now = std::chrono::steady_clock::now();
    if (secondShown == std::chrono::steady_clock::time_point{}) {
      blended = blended || IsBlend(c, kFirstPictureColor, kSecondPictureColor);
      if (Near(c, kSecondPictureColor, 8)) secondShown = now;
    } else if (!Near(c, kSecondPictureColor, 8)) {
      secondStayed = std::chrono::duration_cast<std::chrono::milliseconds>(now - secondShown);
    }
    SleepMs(10);
  }
  EXPECT_TRUE(blended) << "no blend of the two pictures seen";
  ASSERT_GE(secondStayed.count(), 0) << "the second picture never came or never left";
  EXPECT_GE(secondStayed.count(), 900) << "the second picture's second began before its fade ended";
  ASSERT_TRUE(Xdotool("key a"));
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

TEST(Show, PreviewIsDrawnIntoTheGivenWindow) {
  ShowFixture fixture;
  TestWindow window(100, 100, 152, 112);
  SleepMs(200);
  const pid_t pid = fixture.Start({"/P", std::to_string(window.Id())});
  EXPECT_EQ(fixture.WaitExit(pid, 10000), 0);
  EXPECT_TRUE(Near(Pixel(0, 0, window.Id()), kPreviewColor, 2));
  EXPECT_TRUE(Near(Pixel(151, 111, window.Id()), kPreviewColor, 2));
  // The preview leaves the unpacked files in the workspace.
  EXPECT_TRUE(fs::exists(fixture.Workspace()));
}

bool WindowShowsScene(unsigned long id) {
  // The scene stretched to the 400 x 300 window: blocks of 200 x 112.
  return Near(Pixel(100, 50, id), kBlockColors[0]) && Near(Pixel(300, 50, id), kBlockColors[1]) &&
         Near(Pixel(100, 170, id), kBlockColors[2]) && Near(Pixel(300, 170, id), kBlockColors[3]);
}

// How the host window is named: by -window-id, by $XSCREENSAVER_WINDOW
// alone, by -root with $XSCREENSAVER_WINDOW (xscreensaver's virtual root),
// or by -window-id next to -root and a variable naming no window.
enum class HostBy { kWindowId, kVariable, kRootInVariable, kWindowIdOverRootAndVariable };

void RunInHostWindow(HostBy by) {
  ShowFixture fixture;
  TestWindow window(200, 150, 400, 300);
  SleepMs(200);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", window.Id());
  const std::string id = std::to_string(window.Id());
  std::vector<std::string> args;
  std::vector<std::string> env;
  switch (by) {
    case HostBy::kWindowId:
      args = {"-window-id", hex};
      break;
    case HostBy::kVariable:
      env = {"XSCREENSAVER_WINDOW=" + id};
      break;
    case HostBy::kRootInVariable:
      args = {"-root"};
      env = {"XSCREENSAVER_WINDOW=" + id};
      break;
    case HostBy::kWindowIdOverRootAndVariable:
      args = {"-root", "-window-id", hex};
      env = {"XSCREENSAVER_WINDOW=0x7ffffff0"};
      break;
  }
  const pid_t pid = fixture.Start(args, env);
  EXPECT_TRUE(WaitFor(15000, [&] { return WindowShowsScene(window.Id()); }))
      << std::hex << Pixel(100, 50, window.Id());
  // Input over the host window is the host's business.
  ASSERT_TRUE(Xdotool("mousemove 300 250 key a"));
  EXPECT_EQ(fixture.WaitExit(pid, 700), -1);
  ::kill(pid, SIGTERM);
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

TEST(Show, HostWindowModeDrawsIntoTheWindowAndEndsOnSigterm) { RunInHostWindow(HostBy::kWindowId); }

// A host window that grows (a settings dialog's preview pane): the scene is
// stretched to the new size at once, and nothing of the old size stays.
TEST(Show, AHostWindowThatGrowsIsFilledAtItsNewSize) {
  ShowFixture fixture;
  TestWindow window(100, 100, 320, 240);
  SleepMs(200);
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", window.Id());
  const pid_t pid = fixture.Start({"-window-id", hex});
  const unsigned long id = window.Id();
  EXPECT_TRUE(WaitFor(15000, [&] { return Near(Pixel(80, 30, id), kBlockColors[0]); }))
      << std::hex << Pixel(80, 30, id);
  ASSERT_TRUE(Xdotool(std::string("windowsize ") + hex + " 900 600"));
  // Blocks of 450 x 225 over the water band from row 450.
  const auto filled = [&] {
    return Near(Pixel(225, 100, id), kBlockColors[0]) && Near(Pixel(675, 100, id), kBlockColors[1]) &&
           Near(Pixel(225, 330, id), kBlockColors[2]) && Near(Pixel(675, 330, id), kBlockColors[3]) &&
           Near(Pixel(300, 230, id), kBlockColors[2]) && Near(Pixel(890, 20, id), kBlockColors[1]);
  };
  EXPECT_TRUE(WaitFor(2000, filled)) << std::hex << Pixel(675, 330, id) << " " << Pixel(890, 20, id);
  ::kill(pid, SIGTERM);
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
}

TEST(Show, XscreensaverWindowVariableSelectsTheHostWindow) { RunInHostWindow(HostBy::kVariable); }

TEST(Show, RootMeansTheXscreensaverWindowWhenItIsSet) { RunInHostWindow(HostBy::kRootInVariable); }

TEST(Show, WindowIdWinsOverRootAndTheVariable) { RunInHostWindow(HostBy::kWindowIdOverRootAndVariable); }

}  // namespace
}  // namespace kv::e2e
