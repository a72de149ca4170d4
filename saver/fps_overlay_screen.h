#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/clock.h"
#include "saver/overlay_text.h"
#include "saver/platform_interfaces.h"

namespace kv {

// Frames presented per second and the process's CPU load, measured over
// about a second and then shown until the next measurement.
class FpsCounter {
 public:
  // `cpu_micros`: the CPU time the process has used so far.
  explicit FpsCounter(std::function<uint64_t()> cpu_micros);
  // Counts one frame presented at `now_ms`.
  void Frame(uint32_t now_ms);
  // "FPS: 29.9" and "Load: 12.3%" ("FPS: -" before the first second).
  std::vector<std::string> Lines() const;

 private:
  std::function<uint64_t()> cpu_micros_;
  bool started_ = false;
  uint32_t start_ms_ = 0;
  uint64_t start_cpu_ = 0;
  uint32_t frames_ = 0;
  double fps_ = -1;
  double load_ = 0;
};

// The CPU time used by this process, in microseconds.
uint64_t ProcessCpuMicros();

// A screen that draws the frame rate and CPU load into the bottom-left
// corner of everything it presents (xscreensaver's -fps), on top of another
// screen; everything else is passed through.
class FpsOverlayScreen final : public ShowScreen {
 public:
  FpsOverlayScreen(ShowScreen& inner, Clock& clock, std::function<uint64_t()> cpu_micros = ProcessCpuMicros);

  int32_t ScreenWidth() const override { return inner_.ScreenWidth(); }
  int32_t ScreenHeight() const override { return inner_.ScreenHeight(); }
  int32_t ScreenBitsPerPixel() const override { return inner_.ScreenBitsPerPixel(); }
  bool InitScaledSurface(int32_t width, int32_t height, int32_t bitsPerPixel) override {
    return inner_.InitScaledSurface(width, height, bitsPerPixel);
  }
  bool CanDraw() const override { return inner_.CanDraw(); }
  int32_t SurfaceWidth() const override { return inner_.SurfaceWidth(); }
  int32_t SurfaceHeight() const override { return inner_.SurfaceHeight(); }
  void Present(int32_t x, int32_t y, const Bitmap32& frame) override;
  // The overlay changes: the frame is drawn whole again.
  void PresentAgain(int32_t x, int32_t y, const Bitmap32& frame) override { Present(x, y, frame); }
  void ClearToBlack() override { inner_.ClearToBlack(); }
  void Capture(Bitmap32& target) override { inner_.Capture(target); }
  void SetCursorVisible(bool visible) override { inner_.SetCursorVisible(visible); }
  void TrackSize() override { inner_.TrackSize(); }
  bool Visible() const override { return inner_.Visible(); }
  bool RequestFrame() override { return inner_.RequestFrame(); }
  bool FrameWanted() const override { return inner_.FrameWanted(); }

 private:
  ShowScreen& inner_;
  Clock& clock_;
  FpsCounter counter_;
  Bitmap32 copy_;
};

}  // namespace kv
