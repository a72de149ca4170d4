#include "platform/show/desktop_screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "base/error.h"
#include "platform/modal_termination.h"
#include "platform/show/frame_copy.h"
#include "platform/show/gl_show_window.h"
#include "platform/show/input_router.h"
#include "platform/show/raster_show_window.h"

namespace kv {
namespace {

void ApplyCursor(QWindow& window, bool visible) {
  if (visible) {
    window.unsetCursor();
  } else {
    window.setCursor(QCursor(Qt::BlankCursor));
  }
}

// Over a modal window (the configuration window runs a one-picture show)
// Qt withholds input from other windows: the show's own must be modal too.
void TakeInputOverModalWindows(QWindow& window) {
  if (QGuiApplication::modalWindow() != nullptr) window.setModality(Qt::ApplicationModal);
}

}  // namespace

DesktopScreen::DesktopScreen(InputRouter& router, bool grabInput) : router_(router), grabInput_(grabInput) {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr) throw Error("No screen to show on");
  width_ = primary->geometry().width();
  height_ = primary->geometry().height();
  depth_ = primary->depth() > 0 ? primary->depth() : 16;
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen == primary) continue;
    others_.push_back(std::make_unique<RasterShowWindow>(router_, screen));
    others_.back()->showFullScreen();
  }
  primary_ = std::make_unique<RasterShowWindow>(router_, primary);
  TakeInputOverModalWindows(*primary_);
  primary_->showFullScreen();
  primary_->requestActivate();
  if (grabInput_) {
    QObject::connect(&grabRetry_, &QTimer::timeout, [this] { HoldInputGrab(); });
    grabRetry_.start(100);
  }
}

DesktopScreen::~DesktopScreen() {
  grabRetry_.stop();
  ReleaseInputGrab();
}

QWindow* DesktopScreen::DrawnWindow() const {
  if (gl_) return gl_.get();
  return primary_.get();
}

void DesktopScreen::HoldInputGrab() {
  if (!grabInput_ || QGuiApplication::modalWindow() != nullptr) return;
  QWindow* window = DrawnWindow();
  if (window == nullptr || !window->isExposed()) return;
  if (grabbed_ == window && grabReleases_ == InputGrabReleases()) return;
  grabbed_ = nullptr;
  // Each fails while another client holds that grab; the next frame tries again.
  if (window->setKeyboardGrabEnabled(true) && window->setMouseGrabEnabled(true)) {
    grabbed_ = window;
    grabReleases_ = InputGrabReleases();
    NoteInputGrab(window);
  }
}

void DesktopScreen::ReleaseInputGrab() {
  if (grabbed_ == nullptr) return;
  grabbed_->setKeyboardGrabEnabled(false);
  grabbed_->setMouseGrabEnabled(false);
  grabbed_ = nullptr;
}

int32_t DesktopScreen::ScreenWidth() const { return width_; }
int32_t DesktopScreen::ScreenHeight() const { return height_; }
int32_t DesktopScreen::ScreenBitsPerPixel() const { return depth_; }

bool DesktopScreen::InitScaledSurface(int32_t, int32_t, int32_t) {
  if (gl_) return true;
  auto gl = std::make_unique<GlShowWindow>(router_, QGuiApplication::primaryScreen());
  if (!gl->Init()) return false;
  ReleaseInputGrab();
  gl_ = std::move(gl);
  ApplyCursor(*gl_, cursorVisible_);
  TakeInputOverModalWindows(*gl_);
  gl_->showFullScreen();
  gl_->requestActivate();
  primary_.reset();
  return true;
}

bool DesktopScreen::CanDraw() const { return gl_ ? gl_->Initialized() : true; }

int32_t DesktopScreen::SurfaceWidth() const { return gl_ ? gl_->Surface().Width() : width_; }
int32_t DesktopScreen::SurfaceHeight() const { return gl_ ? gl_->Surface().Height() : height_; }

void DesktopScreen::Present(int32_t x, int32_t y, const Bitmap32& frame) {
  HoldInputGrab();
  if (gl_) {
    gl_->Present(frame);
  } else {
    primary_->Present(x, y, frame);
  }
}

void DesktopScreen::ClearToBlack() {
  // The scaled surface covers the window whose canvas this paints: nothing
  // of it shows (a black frame there would flash between two slides).
  if (!gl_) primary_->ClearToBlack();
}

void DesktopScreen::Capture(Bitmap32& target) {
  if (gl_) {
    CopyTopLeft(gl_->Surface(), target);
  } else {
    primary_->Capture(target);
  }
}

void DesktopScreen::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (gl_) ApplyCursor(*gl_, visible);
  if (primary_) ApplyCursor(*primary_, visible);
  for (auto& window : others_) ApplyCursor(*window, visible);
}

}  // namespace kv
