/*
 * Each fake implements one platform interface by writing its calls into public fields that tests
 * read afterwards, and by returning values that tests set beforehand. FakeBackend owns one of each
 * and hands out references, so the show under test and the test share the same objects. The screen
 * paces frames with the backend's ManualClock, which the backend constructor wires in. A
 * FakeScreen built alone must be given a clock before FrameWanted is called, or before
 * RequestFrame is called with a nonzero interval. Hooks on the screen and the pump let a test act
 * during Present and during message processing, for example to let time pass or to feed input.
 */
#pragma once

// Recording fakes of the show's platform interfaces, on a manual clock.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/error.h"
#include "base/message_box.h"
#include "saver/platform_interfaces.h"

namespace kv::test {

class FakeScreen final : public ShowScreen {
 public:
  // One entry per Present or PresentAgain, recording the frame's size but not its pixels.
  struct PresentCall {
    int32_t x, y, width, height;
    bool again = false;  // PresentAgain
  };

  int32_t width = 1024;
  int32_t height = 768;
  // When set, InitScaledSurface succeeds, Present keeps a copy of the frame in `surface`, and the
  // surface size follows that copy instead of the screen size.
  bool scaled_available = false;
  bool can_draw = true;
  bool cursor_visible = true;
  bool visible = true;
  // A display that wants each frame `frame_interval` ms after it was asked
  // (on `clock`); 0: it cannot tell.
  uint32_t frame_interval = 0;
  Clock* clock = nullptr;
  // The tick of the last successful RequestFrame; FrameWanted measures from here.
  uint32_t asked_at = 0;
  int32_t frame_requests = 0;
  int32_t clears = 0;
  int32_t captures = 0;
  std::vector<PresentCall> presents;
  // Holds the last frame given to Present, and only while scaled_available is set; PresentAgain
  // never updates it.
  Bitmap32 surface;
  // Runs on every Present (tests use it to let time pass).
  std::function<void()> on_present;

  int32_t ScreenWidth() const override { return width; }
  int32_t ScreenHeight() const override { return height; }
  int32_t ScreenBitsPerPixel() const override { return 32; }
  bool InitScaledSurface(int32_t, int32_t, int32_t) override { return scaled_available; }
  bool CanDraw() const override { return can_draw; }
  int32_t SurfaceWidth() const override { return scaled_available ? surface.Width() : width; }
  int32_t SurfaceHeight() const override { return scaled_available ? surface.Height() : height; }
  void Present(int32_t x, int32_t y, const Bitmap32& frame) override {
    presents.push_back({x, y, frame.Width(), frame.Height()});
    if (scaled_available) surface = frame;
    if (on_present) on_present();
  }
  void PresentAgain(int32_t x, int32_t y, const Bitmap32& frame) override {
    presents.push_back({x, y, frame.Width(), frame.Height(), true});
    if (on_present) on_present();
  }
  void ClearToBlack() override { ++clears; }
  // Counts the call and fills the target black, so a capture gives the same output whatever was
  // presented.
  void Capture(Bitmap32& target) override {
    ++captures;
    target.Fill(0xFF000000u);
  }
  void SetCursorVisible(bool shown) override { cursor_visible = shown; }
  bool Visible() const override { return visible; }
  // With no interval set, it returns false without counting the request or reading the clock.
  bool RequestFrame() override {
    if (frame_interval == 0) return false;
    ++frame_requests;
    asked_at = clock->TickCount();
    return true;
  }
  // The subtraction is unsigned. With interval 16 and asked_at 100000, this is false until the
  // clock reaches 100016. It reads the clock even when no frame was requested, and with interval 0
  // it is always true.
  bool FrameWanted() const override { return clock->TickCount() - asked_at >= frame_interval; }
};

class FakePump final : public EventPump {
 public:
  ShowInput* input = nullptr;
  int32_t calls = 0;
  // Runs on every ProcessMessages / WaitMessage with the current input.
  std::function<void(ShowInput&)> on_process;

  void SetInput(ShowInput* in) override { input = in; }
  // The counter rises on every call, but the hook runs only after SetInput has supplied a non-null
  // input.
  void ProcessMessages() override {
    ++calls;
    if (input && on_process) on_process(*input);
  }
  int32_t waits = 0;
  // The timeout is ignored and messages are processed at once, so a wait never blocks a test.
  void WaitMessage(uint32_t) override {
    ++waits;
    ProcessMessages();
  }
};

class FakeSound final : public SoundDevice {
 public:
  // The default of -1 lets every slot open; a failing open is still logged.
  int32_t fail_open_at = -1;  // channel whose opening fails
  std::set<std::string> unloadable;
  std::vector<std::string> log;

  bool OpenChannel(int32_t slot) override {
    log.push_back("open " + std::to_string(slot));
    return slot != fail_open_at;
  }
  void CloseChannel(int32_t slot) override { log.push_back("close " + std::to_string(slot)); }
  void LoadChannel(int32_t slot, const std::string& path) override {
    // Throws before logging, so a failed load leaves no "load" entry.
    if (unloadable.count(path)) throw Error("cannot load " + path);
    log.push_back("load " + std::to_string(slot) + " " + path);
  }
  void PlayChannel(int32_t slot, bool loop, int32_t volume) override {
    log.push_back("play " + std::to_string(slot) + (loop ? " loop " : " once ") + std::to_string(volume));
  }
  void StopChannel(int32_t slot) override { log.push_back("stop " + std::to_string(slot)); }
  bool IsChannelPlaying(int32_t) const override { return false; }
  void PlayWave(const std::string& path, bool loop) override {
    log.push_back("wave " + path + (loop ? " loop" : " once"));
  }
  void StopWave() override { log.push_back("stopwave"); }

  // Keeps only the "play " and "wave " entries, in call order; rfind at position 0 tests for a
  // prefix only.
  std::vector<std::string> Plays() const {
    std::vector<std::string> out;
    for (const auto& entry : log)
      if (entry.rfind("play ", 0) == 0 || entry.rfind("wave ", 0) == 0) out.push_back(entry);
    return out;
  }
};

class FakeMusic final : public MusicDevice {
 public:
  std::vector<std::string> log;
  std::set<std::string> unopenable;
  int64_t position = 0;
  int64_t length = 1000;
  bool notify = false;

  void Open(const std::string& path) override {
    // Throws before logging, so Opened lists only the files that actually opened.
    if (unopenable.count(path)) throw Error("cannot open " + path);
    log.push_back("open " + path);
  }
  void Play() override { log.push_back("play"); }
  void Stop() override { log.push_back("stop"); }
  void Close() override { log.push_back("close"); }
  int64_t Position() const override { return position; }
  int64_t Length() const override { return length; }
  void SetNotify(bool on) override { notify = on; }

  // Strips the five-character "open " prefix and returns the paths in call order.
  std::vector<std::string> Opened() const {
    std::vector<std::string> out;
    for (const auto& entry : log)
      if (entry.rfind("open ", 0) == 0) out.push_back(entry.substr(5));
    return out;
  }
};

// Names in `existing`, names whose file differs in letter case (`cased`),
// then the real file system (for files tests write).
class FakeFiles final : public ShowFiles {
 public:
  std::set<std::string> existing;
  std::map<std::string, std::string> cased;
  std::string workspace = "/ws/";
  // An empty optional stands for a missing common folder.
  std::optional<std::string> common;
  std::string program = "/prog/";

  // Checks in order: exact names in `existing`, then `cased`, which returns the stored name with
  // its own letter case, then a regular file on disk. The error_code overload keeps a file-system
  // failure from throwing, and an empty path is never looked up.
  std::optional<std::string> Find(const std::string& path) const override {
    if (existing.count(path)) return path;
    if (const auto it = cased.find(path); it != cased.end()) return it->second;
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    return std::nullopt;
  }
  std::string WorkspaceFolder() const override { return workspace; }
  std::optional<std::string> CommonFolder() const override { return common; }
  std::string ProgramFolder() const override { return program; }
};

class FakeBackend final : public ShowBackend {
 public:
  FakeScreen screen;
  FakePump pump;
  ManualClock clock{100000};
  FakeSound sound;
  FakeMusic music;
  FakeFiles files;

  // Points the screen's frame pacing at this backend's clock, so Advance on `clock` decides
  // FrameWanted.
  FakeBackend() { screen.clock = &clock; }
  ShowScreen& Screen() override { return screen; }
  EventPump& Events() override { return pump; }
  Clock& Ticks() override { return clock; }
  SoundDevice& Sound() override { return sound; }
  MusicDevice& Music() override { return music; }
  ShowFiles& Files() override { return files; }
};

// Collects message box texts while alive.
class MessageRecorder final : public MessageBox {
 public:
  // Registers itself as the message sink for its lifetime. The destructor resets the sink to
  // nullptr rather than to any earlier sink, so when a nested recorder ends, no sink is left.
  MessageRecorder() { SetMessages(this); }
  ~MessageRecorder() override { SetMessages(nullptr); }
  void Show(const std::string& text) override { texts.push_back(text); }
  // Error texts get an "error: " prefix, so tests can tell them apart from plain messages.
  void ShowError(const std::string& text) override { texts.push_back("error: " + text); }
  std::vector<std::string> texts;
};

}  // namespace kv::test
