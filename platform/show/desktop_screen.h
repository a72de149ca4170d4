#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/show/frame_request.h"
#include "platform/show/show_canvas.h"
#include "platform/show/x11_power.h"
#include "saver/monitor_layout.h"
#include "saver/platform_interfaces.h"

class QScreen;
class QWindow;

namespace kv {

class GlShowWindow;
class InputRouter;
class MonitorWindow;

// The show's screen on a desktop: a borderless window over every monitor
// (Qt's screens: RandR monitors, Wayland outputs; on X11 also the Xinerama
// heads Qt does not know), black from before it is mapped. What the
// monitors show follows the `Monitors` choice (MonitorMode): the show on
// the primary and black elsewhere, the show mirrored on every monitor, or
// one show spanning them all; the show's screen size is its canvas's.
// Monitors that come and go during the show get and lose their windows at
// once (Xinerama heads within a second); a monitor that changes size is
// followed. Input over any window counts.
//
// InitScaledSurface puts an OpenGL window over the primary monitor (frames
// scaled by the GPU; mirrors then show that frame fitted); when no GL
// context can be made, or the show spans several monitors, the windows keep
// drawing themselves.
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
  struct Options {
    bool grabInput = false;
    QString title = QStringLiteral("kvsaver");
    MonitorMode monitors = MonitorMode::kPrimaryOnly;
  };
  DesktopScreen(InputRouter& router, Options options);
  explicit DesktopScreen(InputRouter& router) : DesktopScreen(router, Options()) {}
  ~DesktopScreen() override;

  int32_t ScreenWidth() const override;
  int32_t ScreenHeight() const override;
  int32_t ScreenBitsPerPixel() const override;
  bool InitScaledSurface(int32_t width, int32_t height, int32_t bitsPerPixel) override;
  bool CanDraw() const override;
  int32_t SurfaceWidth() const override;
  int32_t SurfaceHeight() const override;
  void Present(int32_t x, int32_t y, const Bitmap32& frame) override;
  // The windows keep the frame and repaint it on their own.
  void PresentAgain(int32_t x, int32_t y, const Bitmap32& frame) override;
  void ClearToBlack() override;
  void Capture(Bitmap32& target) override;
  void SetCursorVisible(bool visible) override;
  // Whether a window showing the show is exposed and the monitors are not
  // powered down.
  bool Visible() const override;
  // Asks the window drawn on (else another exposed one showing the show)
  // for its next frame; nothing wants one while none is exposed.
  bool RequestFrame() override;
  bool FrameWanted() const override { return frameRequest_.Wanted(); }

  // Whether frames go to the OpenGL window.
  bool Scaled() const { return gl_ != nullptr; }
  // Whether the keyboard and pointer grabs are held.
  bool InputGrabbed() const { return grabbed_ != nullptr; }
  // The windows covering the monitors (for tests).
  size_t MonitorWindowCount() const { return windows_.size(); }

 private:
  // Brings windows, canvas and views in line with the monitors now. A new
  // monitor's window is black before it is mapped.
  void Relayout();
  void RelayoutSoon();
  void WatchScreen(QScreen* screen);
  void UpdateViews();
  // A black canvas of that size.
  void ResizeCanvas(int32_t width, int32_t height);
  bool MakeGlWindow(QScreen* screen);
  QWindow* DrawnWindow() const;
  // The window drawn on when it is exposed, else another exposed window
  // showing the show; nullptr when none is.
  QWindow* ExposedShowWindow() const;
  void HoldInputGrab();
  void ReleaseInputGrab();

  InputRouter& router_;
  Options options_;
  std::vector<std::unique_ptr<MonitorWindow>> windows_;
  std::vector<ScreenRect> rects_;  // each window's monitor
  size_t primary_ = 0;             // index into windows_
  ShowLayout layout_;
  ShowCanvas canvas_;
  std::unique_ptr<GlShowWindow> gl_;
  int32_t depth_ = 16;
  bool cursorVisible_ = true;
  bool relayoutQueued_ = false;
  QWindow* grabbed_ = nullptr;  // the window holding the grabs
  uint64_t grabReleases_ = 0;   // InputGrabReleases() when taken
  QTimer grabRetry_;
  QTimer headsPoll_;  // Xinerama heads send no events
  FrameRequest frameRequest_;
  MonitorPower power_;
  std::vector<ScreenRect> heads_;
};

}  // namespace kv
