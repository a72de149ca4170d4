/*
 * Builds packed screensavers in a private temporary folder, runs them as child processes and reads
 * the X screen to check them. A ShowFixture makes its folders, then either writes a project for
 * its Content and packs it with kvtool, or appends a raw payload to a runtime binary; either way
 * scr_ names the result. Start forks and execs that file with its own runtime folder and a shared
 * stderr file. WaitExit reaps a child and records its peak memory, and the destructor kills
 * children that were never reaped and deletes the folder.
 */
#include "tests/e2e/e2e_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "image/bitmap32.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"
#include "package/pack_writer.h"
#include "scene/area_colors.h"
#include "scene/area_mask.h"
#include "scene/scene_writer.h"
#include "tests/e2e/config_fixture.h"

// Last: Xlib defines macros (None, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

std::string BuildDir() {
  const char* dir = std::getenv("KV_BUILD_DIR");
  return dir != nullptr ? dir : ".";
}

// Writes with an explicit size so bytes of any value, NUL included, are kept; an unopenable path
// throws through the failed flush.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// One second of a 440 Hz tone, 16-bit mono.
std::string ToneWav() {
  const uint32_t rate = 22050;
  std::string data;
  for (uint32_t i = 0; i < rate; ++i) {
    const auto v = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    data.push_back(static_cast<char>(v & 0xFF));
    data.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The 44-byte header: the RIFF size is 36 plus the data size, then format 1 (PCM), one channel,
  // byte rate rate * 2 and block align 2 for 16-bit mono; 22050 samples give 44100 data bytes and
  // a RIFF size of 44136.
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

void WriteScene(const std::string& path) {
  Bitmap32 background(kSceneWidth, kSceneHeight);
  Bitmap32 mask(kSceneWidth, kSceneHeight, 0);
  for (int32_t y = 0; y < kSceneHeight; ++y) {
    for (int32_t x = 0; x < kSceneWidth; ++x) {
      uint32_t c = kWaterColor;
      // Above kWaterTop the picture splits into four blocks at half height (135) and half width
      // (320), taking kBlockColors[row * 2 + column], so (400, 200) takes index 3; below it,
      // 8-pixel squares alternate between kWaterColor and kWaterColor + 0x202020.
      if (y < kWaterTop) c = kBlockColors[(y < kWaterTop / 2 ? 0 : 2) + (x < kSceneWidth / 2 ? 0 : 1)];
      if (y >= kWaterTop) c = kWaterColor + static_cast<uint32_t>(((x / 8 + y / 8) % 2) * 0x202020);
      background.SetPixel(x, y, 0xFF000000u | c);
      // The mask stays zero except on the water rows, so only the water band is marked with
      // AreaColors[1].
      if (y >= kWaterTop) mask.SetPixel(x, y, AreaColors[1]);
    }
  }
  // The scene has a grey 64 x 36 preview, one area with these wave settings, the encoded mask and
  // the background as JPEG; sound slot 0 names tone.wav, which the constructor writes beside
  // scene.kvp.
  SceneFileData data;
  data.Title = "E2E";
  data.PreviewJpeg = EncodeJpeg(Bitmap32(64, 36, 0xFF808080u), 90);
  TWaveParam water;
  water.Amplitude = 3;
  water.WaveCount = 10;
  water.Speed = 10;
  water.Horizontal = 1;
  water.Vertical = 1;
  water.Period = 360;
  data.Areas = {water};
  data.MaskWords = EncodeAreaMask(mask);
  data.BackgroundJpeg = EncodeJpeg(background, 95);
  data.Sounds[0] = TSoundRecord{"tone.wav", 0, 0, 0};
  WriteSceneFile(data, path);
}

}  // namespace

// mkdtemp fills in the XXXXXX in place, so the string then holds the created name; dir_ is set
// before anything else is made, so the destructor removes it all. The run folder is owner-only, as
// XDG_RUNTIME_DIR requires.
std::string ShowFixture::MakeFolders() {
  std::string pattern = (fs::temp_directory_path() / "kv-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  runtime_dir_ = dir_ + "/run";
  fs::create_directory(runtime_dir_);
  ::chmod(runtime_dir_.c_str(), 0700);
  const std::string project = dir_ + "/project";
  fs::create_directory(project);
  return project;
}

// Every content gets preview.bmp; the scene contents and the configuration also get scene.kvp and
// tone.wav, and every branch ends in one kvtool pack.
ShowFixture::ShowFixture(Content content) {
  const std::string project = MakeFolders();
  SaveBmp(Bitmap32(32, 24, 0xFF000000u | kPreviewColor), project + "/preview.bmp");
  if (content == Content::kConfiguration) {
    WriteScene(project + "/scene.kvp");
    WriteFile(project + "/tone.wav", ToneWav());
    WriteConfigProject(project);
  } else if (content == Content::kScene || content == Content::kSceneScaled) {
    const std::string drawing = content == Content::kScene ? "DirectX=0\r\nDirectXQuality=1\r\n"
                                                           : "DirectX=1\r\nDirectXQuality=2\r\n";
    WriteScene(project + "/scene.kvp");
    WriteFile(project + "/tone.wav", ToneWav());
    WriteFile(project + "/project.ini",
              "[FileList]\r\nscene.kvp=1\r\n"
              "[General]\r\nProductName=E2E\r\n"
              "[Default]\r\nStretch=1\r\nProportional=0\r\nSound=1\r\nRandom=1\r\nDuration=600\r\n"
              "Transition=0\r\n" +
                  drawing + "[Advance]\r\nMusicFile=\r\nPreviewFile=Preview.BMP\r\n");  // found without regard to case
  } else {
    SaveBmp(Bitmap32(400, 300, 0xFF000000u | kFirstPictureColor), project + "/first.bmp");
    const std::vector<uint8_t> jpeg = EncodeJpeg(Bitmap32(400, 300, 0xFF000000u | kSecondPictureColor), 95);
    WriteFile(project + "/second.jpg", std::string(jpeg.begin(), jpeg.end()));
    WriteFile(project + "/project.ini",
              "[FileList]\r\nfirst.bmp=1\r\nsecond.jpg=1\r\n"
              "[General]\r\nProductName=E2E\r\n"
              "[Default]\r\nStretch=1\r\nProportional=1\r\nSound=0\r\nRandom=1\r\nDuration=1\r\n"
              "ShowImageMode=1\r\nTransition=1\r\nTransitionTime=1500\r\nTransitionEffects=1\r\n"
              "DirectX=0\r\nDirectXQuality=1\r\n"
              "[Advance]\r\nMusicFile=\r\nPreviewFile=preview.bmp\r\n");
  }
  Pack(project);
}

ShowFixture::ShowFixture(const std::string& projectIni,
                         const std::vector<std::pair<std::string, std::string>>& media) {
  MakeFolders();
  // kvtool pack refuses the entries these payloads are made of (names that
  // escape the workspace, missing files), so the payload is appended to the
  // runtime here: the project file serves as both settings records.
  const char* runtime = std::getenv("KV_E2E_RUNTIME");
  std::ifstream in(runtime != nullptr ? std::string(runtime) : BuildDir() + "/app/kvsaver-stripped", std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.empty()) throw std::runtime_error("no runtime to append the payload to");
  std::string names;
  std::vector<std::string> files;
  for (const auto& [name, bytes] : media) {
    names += name + "\r\n";
    files.push_back(bytes);
  }
  WritePack(image, {PackBytes({projectIni, projectIni, ""}), names, PackBytes(files), "0\r\n"});
  scr_ = dir_ + "/E2E.scr";
  WriteFile(scr_, image);
  ::chmod(scr_.c_str(), 0755);
}

// Runs kvtool through the shell with its output discarded, passing --runtime only when
// KV_E2E_RUNTIME is set; any non-zero status throws with the command in the message.
void ShowFixture::Pack(const std::string& project) {
  scr_ = dir_ + "/E2E.scr";
  const char* runtime = std::getenv("KV_E2E_RUNTIME");
  const std::string command = BuildDir() + "/tools/kvtool/kvtool pack " + project + " -o " + scr_ +
                              (runtime != nullptr ? std::string(" --runtime ") + runtime : std::string()) +
                              " > /dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("kvtool pack failed: " + command);
}

// Only children that Start made and WaitExit has not reaped are left; kill with signal 0 tests
// that the pid still exists, then SIGKILL and waitpid reap it. The error_code keeps a failed
// removal from throwing.
ShowFixture::~ShowFixture() {
  for (pid_t pid : started_) {
    if (::kill(pid, 0) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

pid_t ShowFixture::Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  // Pixel answers 0xFFFFFFFF when the display cannot be opened or read, so this waits up to 5 s
  // for the X server; the start goes ahead even if the server never answers.
  WaitFor(5000, [] { return Pixel(0, 0) != 0xFFFFFFFFu; });  // the X server answers
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
    ::unsetenv("XSCREENSAVER_WINDOW");
    // stderr is appended, so the output of every start builds up in one file; if the file cannot
    // be opened, the child keeps the parent's stderr.
    const int err = ::open(StderrFile().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (err >= 0) ::dup2(err, 2);
    // SDL gets its dummy audio driver unless the caller chose one, so the looping tone needs no
    // sound device.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Extra entries, each NAME=value, are applied last and so override the settings above.
    for (const auto& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(scr_.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // If execv returns, the child leaves with 127 through _exit, which skips the copied parent's
    // destructors and atexit handlers.
    argv.push_back(nullptr);
    ::execv(scr_.c_str(), argv.data());
    ::_exit(127);
  }
  started_.push_back(pid);
  return pid;
}

// Polls wait4 without blocking every 20 ms until the deadline, with at least one poll even for ms
// = 0. A reaped child leaves started_, and its ru_maxrss, in kilobytes on Linux, goes to peaks_.
int ShowFixture::WaitExit(pid_t pid, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    rusage usage = {};
    if (::wait4(pid, &status, WNOHANG, &usage) == pid) {
      std::erase(started_, pid);
      peaks_.emplace_back(pid, usage.ru_maxrss);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    if (std::chrono::steady_clock::now() >= end) return -1;
    SleepMs(20);
  }
}

std::string ShowFixture::Stderr() const {
  std::ifstream in(StderrFile(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns the first recorded peak for the pid, or 0 when WaitExit never reaped it.
long ShowFixture::PeakKilobytes(pid_t pid) const {
  for (const auto& [p, kb] : peaks_) {
    if (p == pid) return kb;
  }
  return 0;
}

// Opens and closes a connection on each call. The top byte is masked off, so real pixels fit in 24
// bits and 0xFFFFFFFF can only mean the display or image could not be read.
uint32_t Pixel(int x, int y, unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0xFFFFFFFFu;
  const Window target = window != 0 ? window : DefaultRootWindow(display);
  XImage* image = XGetImage(display, target, x, y, 1, 1, AllPlanes, ZPixmap);
  uint32_t pixel = 0xFFFFFFFFu;
  if (image != nullptr) {
    pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixel;
}

// One XGetImage covers the whole row; the result is empty when the display or the image cannot be
// had.
std::vector<uint32_t> ScreenRow(int x, int y, int width) {
  std::vector<uint32_t> row;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return row;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width), 1, AllPlanes,
                            ZPixmap);
  if (image != nullptr) {
    for (int i = 0; i < width; ++i) row.push_back(static_cast<uint32_t>(XGetPixel(image, i, 0)) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return row;
}

bool WaitForPointer(int x, int y, int ms) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool there = WaitFor(ms, [&] {
    Window root = 0, child = 0;
    int rootX = -1, rootY = -1, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    return rootX == x && rootY == y;
  });
  XCloseDisplay(display);
  return there;
}

// Shifts 0, 8 and 16 compare blue, green and red, and the top byte is ignored. E.g. 0xC03020 and
// 0xB03828 differ by 16, 8 and 8, so they are near at the default 24.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(d) > tolerance) return false;
  }
  return true;
}

// pred is tested before the deadline, so it runs at least once and a true first answer returns at
// once; once the deadline has passed, one false answer returns false.
bool WaitFor(int ms, const std::function<bool()>& pred) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    SleepMs(50);
  }
  return true;
}

// Runs through the shell; true only for exit status 0.
bool Xdotool(const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The connection is kept open for the window's life, since X destroys a client's windows when its
// connection closes; XSync makes the map request reach the server before the constructor returns.
TestWindow::TestWindow(int x, int y, int w, int h) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) throw std::runtime_error("no X display");
  display_ = display;
  window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, w, h, 0, 0, 0x808080);
  XMapWindow(display, window_);
  XSync(display, False);
}

// Reads the focus back after XSync, so the result reflects what the server applied.
bool TestWindow::TakeFocus() {
  auto* display = static_cast<Display*>(display_);
  XSetInputFocus(display, window_, RevertToParent, CurrentTime);
  XSync(display, False);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == window_;
}

TestWindow::~TestWindow() {
  auto* display = static_cast<Display*>(display_);
  XDestroyWindow(display, window_);
  XCloseDisplay(display);
}

}  // namespace kv::e2e
