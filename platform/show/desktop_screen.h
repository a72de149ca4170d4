#pragma once

#include <QTimer>
#include <memory>
#include <vector>

#include "saver/platform_interfaces.h"

class QWindow;

namespace kv {

class GlShowWindow;
class InputRouter;
class RasterShowWindow;

// The show's screen on a desktop: a borderless window over every screen,
// black at the start. The show draws on the primary screen; the others stay
// black; input over any of them counts. InitScaledSurface replaces the
// primary window by an OpenGL one (frames scaled by the GPU); when no GL
// context can be made the primary window keeps drawing itself.
//
// With `grabInput` (the screensaver's own full-screen run) the window drawn
// on holds the keyboard and pointer grabs, so input ends the show even when
// another client has the focus. The grab is taken (again) whenever a frame
// is presented, and every 100 ms while events are processed, when no modal
// window is up and the grab is not held: after the window was mapped, after
// the GL window replaced it, after a message box had it released, while
// another client held a grab. It goes with the screen.
class DesktopScreen final : public ShowScreen {
 public:
  DesktopScreen(InputRouter& router, bool grabInput = false);
  ~DesktopScreen() override;

  int32_t ScreenWidth() const override;
  int32_t ScreenHeight() const override;
  int32_t ScreenBitsPerPixel() const override;
  bool InitScaledSurface(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  bool CanDraw() const override;
  int32_t SurfaceWidth() const override;
  int32_t SurfaceHeight() const override;
  void Present(int32_t x, int32_t y, const Bitmap32& frame) override;
  void ClearToBlack() override;
  void Capture(Bitmap32& target) override;
  void SetCursorVisible(bool visible) override;

  // Whether frames go to the OpenGL window.
  bool Scaled() const { return gl_ != nullptr; }
  // Whether the keyboard and pointer grabs are held.
  bool InputGrabbed() const { return grabbed_ != nullptr; }

 private:
  QWindow* DrawnWindow() const;
  void HoldInputGrab();
  void ReleaseInputGrab();

  InputRouter& router_;
  std::unique_ptr<RasterShowWindow> primary_;
  std::vector<std::unique_ptr<RasterShowWindow>> others_;
  std::unique_ptr<GlShowWindow> gl_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t depth_ = 16;
  bool cursorVisible_ = true;
  bool grabInput_ = false;
  QWindow* grabbed_ = nullptr;  // the window holding the grabs
  uint64_t grabReleases_ = 0;   // InputGrabReleases() when taken
  QTimer grabRetry_;
};

}  // namespace kv
