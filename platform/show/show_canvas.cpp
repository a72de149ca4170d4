#include "platform/show/show_canvas.h"

// Qt first: Xlib defines macros (Status, Bool, CursorShape) that Qt's headers use as names.
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "platform/show/x11_heads.h"

namespace kv {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;

bool g_failed = false;

int NoteFailure(Display*, XErrorEvent*) {
  g_failed = true;
  return 0;
}

// Runs `requests` on `display` and waits for the server; false when one of
// them failed. X errors are caught meanwhile instead of ending the process.
template <typename Requests>
bool Checked(Display* display, Requests requests) {
  g_failed = false;
  const XErrorHandler previous = XSetErrorHandler(NoteFailure);
  requests();
  XSync(display, False);
  XSetErrorHandler(previous);
  return !g_failed;
}

}  // namespace

// A shared segment attached on a connection of our own (so its errors and
// waits stay ours), as an image of the default visual.
struct ShowCanvas::Shared {
  Display* display = nullptr;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  GC gc = nullptr;  // for every window of the default depth
  bool attached = false;

  ~Shared() {
    if (gc != nullptr) XFreeGC(display, gc);
    if (attached) Checked(display, [&] { XShmDetach(display, &segment); });
    if (image != nullptr) {
      image->data = nullptr;
      XDestroyImage(image);
    }
    if (segment.shmaddr != nullptr) shmdt(segment.shmaddr);
    if (display != nullptr) XCloseDisplay(display);
  }

  // A segment for width x height pixels laid out as Format_RGB32; nullptr
  // where the server cannot take one.
  static std::unique_ptr<Shared> Make(int32_t width, int32_t height) {
    Display* app = X11Display();
    if (app == nullptr) return nullptr;
    auto shared = std::make_unique<Shared>();
    shared->display = XOpenDisplay(DisplayString(app));
    Display* display = shared->display;
    if (display == nullptr || !XShmQueryExtension(display)) return nullptr;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF || ImageByteOrder(display) != LSBFirst) {
      return nullptr;
    }
    shared->image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &shared->segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height));
    XImage* image = shared->image;
    if (image == nullptr || image->bits_per_pixel != 32 || image->bytes_per_line != width * 4) return nullptr;
    shared->segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (shared->segment.shmid < 0) return nullptr;
    void* address = shmat(shared->segment.shmid, nullptr, 0);
    // Gone once both sides have let go of it, whatever ends the process.
    shmctl(shared->segment.shmid, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1)) return nullptr;
    shared->segment.shmaddr = static_cast<char*>(address);
    image->data = shared->segment.shmaddr;
    shared->segment.readOnly = True;
    shared->attached = Checked(display, [&] { XShmAttach(display, &shared->segment); });
    if (!shared->attached) return nullptr;
    shared->gc = XCreateGC(display, DefaultRootWindow(display), 0, nullptr);
    return shared;
  }
};

ShowCanvas::ShowCanvas() = default;
ShowCanvas::~ShowCanvas() = default;

void ShowCanvas::Release() {
  image_ = QImage();
  rows_ = {};
  shared_.reset();
  heap_.reset();
}

void ShowCanvas::SetSize(int32_t width, int32_t height) {
  Release();
  if (width <= 0 || height <= 0) return;
  shared_ = Shared::Make(width, height);
  uint32_t* bits = nullptr;
  if (shared_) {
    bits = reinterpret_cast<uint32_t*>(shared_->segment.shmaddr);
  } else {
    heap_ = std::make_unique<uint32_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height));
    bits = heap_.get();
  }
  rows_ = {bits, width, height, width};
  image_ = QImage(reinterpret_cast<const uchar*>(bits), width, height, width * 4, QImage::Format_RGB32);
  Fill(kBlack);
}

void ShowCanvas::Fill(uint32_t color) {
  for (int32_t y = 0; y < rows_.height; ++y) std::fill_n(rows_.Row(y), rows_.width, color);
}

bool ShowCanvas::PutInto(const QWindow& window, const QRect& area, const QPoint& at) const {
  if (!shared_ || area.isEmpty()) return false;
  Display* display = shared_->display;
  const auto target = static_cast<Window>(window.winId());
  return Checked(display, [&] {
    XShmPutImage(display, target, shared_->gc, shared_->image, area.x(), area.y(), at.x(), at.y(),
                 static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), False);
  });
}

}  // namespace kv
