/*
 * Keeps one MonitorWindow per monitor, counting Qt screens and the Xinerama heads they leave
 * uncovered, and paints the show's canvas into them, or hands frames to an OpenGL window over the
 * primary monitor once InitScaledSurface has made one. Relayout rebuilds the window list, keeping
 * windows whose monitor is unchanged, then recomputes the layout and each window's view. Screen
 * signals queue it once through RelayoutSoon, and on X11 a one-second poll compares Xinerama
 * heads. Present copies only changed rows into the canvas and repaints that area, and retakes the
 * input grab whenever a modal window has made it go since.
 */
#include "platform/show/desktop_screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "base/error.h"
#include "platform/modal_termination.h"
#include "platform/show/frame_copy.h"
#include "platform/show/gl_show_window.h"
#include "platform/show/input_router.h"
#include "platform/show/monitor_window.h"
#include "platform/show/x11_heads.h"

namespace kv {
namespace {

// Opaque black, the same value CopyTopLeft pads with.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr int kHeadsPollMs = 1000;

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

ScreenRect ToScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect ToQRect(const ScreenRect& r) { return QRect(r.x, r.y, r.width, r.height); }

}  // namespace

// Throws when Qt has no primary screen. Every screen signal uses headsPoll_ as its context object,
// so the connections end when this object and its timer are destroyed.
DesktopScreen::DesktopScreen(InputRouter& router, Options options)
    : router_(router), options_(std::move(options)), power_(X11Display()) {
  if (QGuiApplication::primaryScreen() == nullptr) throw Error("No screen to show on");
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &headsPoll_, [this](QScreen* screen) {
    WatchScreen(screen);
    RelayoutSoon();
  });
  QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &headsPoll_, [this] { RelayoutSoon(); });
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &headsPoll_, [this] { RelayoutSoon(); });
  if (OnX11()) {
    QObject::connect(&headsPoll_, &QTimer::timeout, [this] {
      if (XineramaHeads() != heads_) Relayout();
    });
    headsPoll_.start(kHeadsPollMs);
  }
  Relayout();
  if (!windows_.empty()) windows_[primary_]->requestActivate();
  if (options_.grabInput) {
    QObject::connect(&grabRetry_, &QTimer::timeout, [this] { HoldInputGrab(); });
    // Retried on a timer as well as on each Present, because the grab fails while another client
    // holds one.
    grabRetry_.start(100);
  }
}

// Timers stop first so no retry or poll runs during teardown; the grab is released before the
// windows holding it are destroyed.
DesktopScreen::~DesktopScreen() {
  grabRetry_.stop();
  headsPoll_.stop();
  ReleaseInputGrab();
}

void DesktopScreen::WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, &headsPoll_, [this] { RelayoutSoon(); });
}

// Several signals in one pass of the event loop, such as a monitor added and the primary changing,
// lead to a single Relayout, which clears the flag.
void DesktopScreen::RelayoutSoon() {
  if (relayoutQueued_) return;
  relayoutQueued_ = true;
  QTimer::singleShot(0, &headsPoll_, [this] { Relayout(); });
}

void DesktopScreen::Relayout() {
  relayoutQueued_ = false;
  QScreen* primaryScreen = QGuiApplication::primaryScreen();
  if (primaryScreen == nullptr) return;  // no monitor at the moment: keep what there is
  // A screen reporting a depth of 0 or less counts as 16 bits.
  depth_ = primaryScreen->depth() > 0 ? primaryScreen->depth() : 16;

  std::vector<ScreenRect> rects;
  std::vector<QScreen*> owners;
  std::vector<ScaledMonitor> scaled;
  // Qt screens come first in rects, owners and scaled, in the same order; uncovered Xinerama heads
  // are appended with a null owner.
  for (QScreen* screen : QGuiApplication::screens()) {
    rects.push_back(ToScreenRect(screen->geometry()));
    owners.push_back(screen);
    scaled.push_back({rects.back(), screen->devicePixelRatio()});
  }
  heads_ = XineramaHeads();
  const auto primaryAt = static_cast<size_t>(std::find(owners.begin(), owners.end(), primaryScreen) - owners.begin());
  for (const ScreenRect& head : UncoveredHeads(scaled, primaryAt, heads_)) {
    rects.push_back(head);
    owners.push_back(nullptr);
  }

  std::vector<std::unique_ptr<MonitorWindow>> windows;
  for (size_t i = 0; i < rects.size(); ++i) {
    const QRect geometry = ToQRect(rects[i]);
    // A window is reused when it has the same QScreen, or, for a Xinerama head with a null owner,
    // exactly the same geometry. Reused windows are moved out of windows_, leaving null entries,
    // which is why w is tested here and below.
    const auto same = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) {
      return w && w->Monitor() == owners[i] && (owners[i] != nullptr || w->Geometry() == geometry);
    });
    if (same != windows_.end()) {
      (*same)->Place(geometry);
      windows.push_back(std::move(*same));
      continue;
    }
    // A new window gets the current cursor and, over a modal window, modality before it is mapped.
    auto window = std::make_unique<MonitorWindow>(router_, options_.title, owners[i], geometry);
    ApplyCursor(*window, cursorVisible_);
    TakeInputOverModalWindows(*window);
    windows.push_back(std::move(window));
  }
  // What remains in windows_ is destroyed by the assignment below, so a grab pointer to one of
  // those windows is dropped first.
  for (const auto& gone : windows_) {
    if (gone && gone.get() == grabbed_) grabbed_ = nullptr;
  }
  windows_ = std::move(windows);
  primary_ = static_cast<size_t>(std::find(owners.begin(), owners.end(), primaryScreen) - owners.begin());
  // Falls back to the first window when the primary screen is not among the owners.
  if (primary_ >= windows_.size()) primary_ = 0;
  rects_ = rects;

  // The scaled surface stays on the primary monitor.
  if (gl_ && gl_->screen() != primaryScreen) {
    // If MakeGlWindow fails on the new primary, gl_ stays empty, so the canvas is resized to the
    // layout below and the windows draw it again.
    if (grabbed_ == gl_.get()) grabbed_ = nullptr;
    gl_.reset();
    MakeGlWindow(primaryScreen);
  }

  layout_ = LayOutShow(rects, primary_, options_.monitors);
  // Under the GL window the canvas keeps the frame size that Present gives it, not the layout's
  // size.
  if (!gl_ && (canvas_.Width() != layout_.canvasWidth || canvas_.Height() != layout_.canvasHeight)) {
    ResizeCanvas(layout_.canvasWidth, layout_.canvasHeight);
  }
  UpdateViews();
  for (size_t i = 0; i < windows_.size(); ++i) {
    // The primary MonitorWindow stays hidden under the GL window; any other window not yet
    // visible, such as a new one, is mapped.
    if (gl_ && i == primary_) {
      windows_[i]->hide();
    } else if (!windows_[i]->isVisible()) {
      windows_[i]->Map();
    }
  }
}

void DesktopScreen::UpdateViews() {
  // Under the scaled surface the canvas holds its frame: mirrors fit that.
  ShowLayout views = layout_;
  // Example: GL on a 1920x1080 primary with a 1280x720 canvas: the primary's rect becomes 1280x720
  // before LayOutShow. While the canvas is empty, every view is a default MonitorView.
  if (gl_) {
    std::vector<ScreenRect> rects = rects_;
    rects[primary_].width = canvas_.Width();
    rects[primary_].height = canvas_.Height();
    views = canvas_.Empty() ? ShowLayout{0, 0, std::vector<MonitorView>(rects.size())}
                            : LayOutShow(rects, primary_, options_.monitors);
  }
  for (size_t i = 0; i < windows_.size(); ++i) {
    // The primary gets an empty view because the GL window draws there.
    windows_[i]->SetView(&canvas_, gl_ && i == primary_ ? MonitorView{} : views.views[i]);
  }
}

void DesktopScreen::ResizeCanvas(int32_t width, int32_t height) {
  canvas_.SetSize(width, height);
}

// Returns false and leaves the current windows untouched when Init fails. On success, the grab
// held by the old drawn window is released, so HoldInputGrab takes it on the GL window.
bool DesktopScreen::MakeGlWindow(QScreen* screen) {
  auto gl = std::make_unique<GlShowWindow>(router_, options_.title, screen);
  if (!gl->Init()) return false;
  ReleaseInputGrab();
  gl_ = std::move(gl);
  ApplyCursor(*gl_, cursorVisible_);
  TakeInputOverModalWindows(*gl_);
  gl_->showFullScreen();
  gl_->requestActivate();
  return true;
}

QWindow* DesktopScreen::DrawnWindow() const {
  if (gl_) return gl_.get();
  return windows_.empty() ? nullptr : windows_[primary_].get();
}

void DesktopScreen::HoldInputGrab() {
  // No grab while a modal window is up, so the modal window gets input.
  if (!options_.grabInput || QGuiApplication::modalWindow() != nullptr) return;
  QWindow* window = DrawnWindow();
  if (window == nullptr || !window->isExposed()) return;
  // A changed InputGrabReleases count means a modal window made this grab go, so both grabs are
  // requested again.
  if (grabbed_ == window && grabReleases_ == InputGrabReleases()) return;
  grabbed_ = nullptr;
  // Each fails while another client holds that grab; the next frame tries again.
  if (window->setKeyboardGrabEnabled(true) && window->setMouseGrabEnabled(true)) {
    grabbed_ = window;
    grabReleases_ = InputGrabReleases();
    // Recording the window lets the next modal window release its grabs.
    NoteInputGrab(window);
  }
}

void DesktopScreen::ReleaseInputGrab() {
  if (grabbed_ == nullptr) return;
  grabbed_->setKeyboardGrabEnabled(false);
  grabbed_->setMouseGrabEnabled(false);
  grabbed_ = nullptr;
}

int32_t DesktopScreen::ScreenWidth() const { return layout_.canvasWidth; }
int32_t DesktopScreen::ScreenHeight() const { return layout_.canvasHeight; }
int32_t DesktopScreen::ScreenBitsPerPixel() const { return depth_; }

// The requested size and depth are not used: the GL window covers the primary monitor.
bool DesktopScreen::InitScaledSurface(int32_t, int32_t, int32_t) {
  if (gl_) return true;
  // One scaled surface cannot span several monitors.
  if (options_.monitors == MonitorMode::kSpan && windows_.size() > 1) return false;
  QScreen* primaryScreen = QGuiApplication::primaryScreen();
  if (primaryScreen == nullptr || !MakeGlWindow(primaryScreen)) return false;
  // The canvas shrinks to 0x0 until a mirrored Present sizes it to the frame; until then
  // UpdateViews gives the mirrors empty views.
  canvas_.SetSize(0, 0);
  windows_[primary_]->hide();
  UpdateViews();
  return true;
}

bool DesktopScreen::CanDraw() const { return gl_ ? gl_->Initialized() : true; }

int32_t DesktopScreen::SurfaceWidth() const { return gl_ ? gl_->Surface().Width() : ScreenWidth(); }
int32_t DesktopScreen::SurfaceHeight() const { return gl_ ? gl_->Surface().Height() : ScreenHeight(); }

void DesktopScreen::Present(int32_t x, int32_t y, const Bitmap32& frame) {
  HoldInputGrab();
  // Without GL, the frame is copied into the canvas at (x, y), and only rows that changed are
  // repainted in every window.
  if (!gl_) {
    const CopiedArea a = CopyChangedRows(frame, x, y, canvas_.Rows());
    if (a.Empty()) return;
    const QRect area(a.left, a.top, a.right - a.left, a.bottom - a.top);
    for (const auto& window : windows_) window->CanvasChanged(area);
    return;
  }
  gl_->Present(frame);
  // With GL, only mirror mode with other monitors also needs the frame in the canvas, placed at
  // (0, 0).
  if (options_.monitors != MonitorMode::kMirror || windows_.size() < 2) return;
  // Example: a 1280x720 frame after a 1024x768 one resizes the canvas and recomputes the mirrors'
  // views before copying.
  if (canvas_.Width() != frame.Width() || canvas_.Height() != frame.Height()) {
    ResizeCanvas(frame.Width(), frame.Height());
    UpdateViews();
  }
  const CopiedArea a = CopyChangedRows(frame, 0, 0, canvas_.Rows());
  if (a.Empty()) return;
  const QRect area(a.left, a.top, a.right - a.left, a.bottom - a.top);
  for (size_t i = 0; i < windows_.size(); ++i) {
    if (i != primary_) windows_[i]->CanvasChanged(area);
  }
}

void DesktopScreen::PresentAgain(int32_t, int32_t, const Bitmap32&) { HoldInputGrab(); }

void DesktopScreen::ClearToBlack() {
  // The scaled surface covers the window whose canvas this paints: nothing
  // of it shows (a black frame there would flash between two slides).
  if (gl_) return;
  canvas_.Fill(kBlack);
  for (const auto& window : windows_) window->CanvasChanged(canvas_.Image().rect());
}

void DesktopScreen::Capture(Bitmap32& target) {
  // Copies from whichever holds the last frame, the GL surface or the canvas, with black beyond
  // its edges.
  if (gl_) {
    CopyTopLeft(gl_->Surface(), target);
  } else {
    CopyTopLeft(canvas_.Rows(), target);
  }
}

QWindow* DesktopScreen::ExposedShowWindow() const {
  QWindow* drawn = DrawnWindow();
  // The drawn window counts when it is the GL window or a primary MonitorWindow that shows the
  // canvas; otherwise the first exposed window showing the canvas is taken.
  const bool drawnShows = drawn != nullptr && (drawn == gl_.get() || windows_[primary_]->ShowsCanvas());
  if (drawnShows && drawn->isExposed()) return drawn;
  for (const auto& window : windows_) {
    if (window->ShowsCanvas() && window->isExposed()) return window.get();
  }
  return nullptr;
}

bool DesktopScreen::Visible() const { return ExposedShowWindow() != nullptr && !power_.PoweredDown(); }

// Always returns true; with no exposed window, a pending request is forgotten.
bool DesktopScreen::RequestFrame() {
  if (QWindow* window = ExposedShowWindow()) {
    frameRequest_.Ask(*window);
  } else {
    frameRequest_.Forget();
  }
  return true;
}

void DesktopScreen::SetCursorVisible(bool visible) {
  // Stored so that windows made later by Relayout or MakeGlWindow get the same cursor.
  cursorVisible_ = visible;
  if (gl_) ApplyCursor(*gl_, visible);
  for (const auto& window : windows_) ApplyCursor(*window, visible);
}

}  // namespace kv
