/*
 * Draws Bitmap32 pixels into another client's X11 window over a private display connection, and
 * tracks that window's state. X11Connection opens the connection and installs a process-wide error
 * handler that only sets g_x_failed, so a failed request surfaces as false from Sync instead of
 * ending the process. The handler and the flag are shared by every live connection. X11Drawable
 * queries the window once and decides whether its visual takes the bitmap's words unchanged; after
 * that, Put sends rectangles and Poll folds queued events into its cached size and visibility.
 * WaitForWindowVisible and DrawPreviewIntoX11Window each build their own connection for one-shot
 * preview work.
 */
#include "platform/show/x11_drawable.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <memory>
#include <vector>

#include "base/error.h"
#include "base/message_box.h"
#include "image/picture_loader.h"

namespace kv {
namespace {

// Set by RecordXError and cleared by X11Connection's constructor and Sync; it belongs to the
// process, not to one connection.
bool g_x_failed = false;
// Every event Poll reacts to; the same mask filters XCheckWindowEvent, so other events stay
// queued.
constexpr long kWatched = ExposureMask | StructureNotifyMask | VisibilityChangeMask;

// Returning instead of exiting is what keeps X errors non-fatal; Xlib calls this for any
// connection while it is installed.
int RecordXError(Display*, XErrorEvent*) {
  g_x_failed = true;
  return 0;
}

}  // namespace

// A display connection of our own whose X errors are recorded, never fatal.
class X11Connection {
 public:
  // display_ is declared before previous_, so the display opens before the handler is swapped in;
  // the flag is cleared so errors seen earlier do not count against this connection.
  X11Connection() : display_(XOpenDisplay(nullptr)), previous_(XSetErrorHandler(RecordXError)) {
    g_x_failed = false;
  }
  // Puts back the handler saved at construction, so nested connections must be destroyed in
  // reverse order to leave the right one installed.
  ~X11Connection() {
    if (display_ != nullptr) XCloseDisplay(display_);
    XSetErrorHandler(previous_);
  }
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* Get() const { return display_; }
  // Waits until the server has handled every request; false when one of
  // them (since the last call) failed.
  bool Sync() {
    XSync(display_, False);
    const bool ok = !g_x_failed;
    g_x_failed = false;
    return ok;
  }

 private:
  Display* display_;
  XErrorHandler previous_;
};

namespace {

// Position of the lowest set bit: 0xFF00 gives 8, and an empty mask gives 0.
int LowestBit(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Scales an 8-bit channel to a mask of any width.
unsigned long ToMask(uint32_t channel, unsigned long mask) {
  const int shift = LowestBit(mask);
  const unsigned long max = mask >> shift;
  // Adding 127 rounds to the nearest value. Example with the 5-bit mask 0xF800: shift 11, max 31,
  // and channel 128 gives (128*31+127)/255 = 16, shifted to 0x8000.
  return ((channel * max + 127) / 255) << shift;
}

}  // namespace

X11Drawable::X11Drawable(unsigned long id) : connection_(std::make_unique<X11Connection>()) {
  display_ = connection_->Get();
  if (display_ == nullptr) throw Error("Cannot open the X display");
  power_ = MonitorPower(display_);
  window_ = id != 0 ? id : DefaultRootWindow(display_);
  XWindowAttributes attributes = {};
  const Status ok = XGetWindowAttributes(display_, window_, &attributes);
  // A missing window makes XGetWindowAttributes fail through the recorded error, which Sync
  // reports, so both results are checked.
  if (!connection_->Sync() || !ok) throw Error("No X11 window " + std::to_string(id));
  width_ = attributes.width;
  height_ = attributes.height;
  depth_ = attributes.depth;
  visual_ = attributes.visual;
  const Visual* visual = attributes.visual;
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  int formats = 0;
  XPixmapFormatValues* list = XListPixmapFormats(display_, &formats);
  int bitsPerPixel = 0;
  // Finds the bits per pixel the server uses for images of the window's depth; it stays 0 when no
  // format matches, which rules out the direct path.
  for (int i = 0; i < formats; ++i) {
    if (list[i].depth == depth_) bitsPerPixel = list[i].bits_per_pixel;
  }
  if (list != nullptr) XFree(list);
  // Seeds Viewable before any map or unmap event arrives.
  mapped_ = attributes.map_state == IsViewable;
  // Exposures, size changes, mapping and covering come to this connection
  // too (each client selects its own).
  XSelectInput(display_, window_, kWatched);
  // The direct path needs 32-bit pixels with masks 0xFF0000, 0xFF00 and 0xFF in little-endian byte
  // order; these match the bitmap's 0xAARRGGBB words, so its memory goes out unchanged.
  direct_ = bitsPerPixel == 32 && (depth_ == 24 || depth_ == 32) && visual->red_mask == 0xFF0000 &&
            visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF && ImageByteOrder(display_) == LSBFirst;
}

X11Drawable::~X11Drawable() {
  XFreeGC(display_, gc_);
  // Waits until the GC free is handled while this connection's error handler is still installed;
  // connection_ is destroyed only after this body.
  XSync(display_, False);
}

void X11Drawable::Put(const Bitmap32& bitmap, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                      int32_t y) {
  if (w <= 0 || h <= 0 || bitmap.Empty()) return;
  Visual* visual = static_cast<Visual*>(visual_);
  if (direct_) {
    // Wraps the whole bitmap without copying, with bytes per line taken from its stride, and lets
    // XPutImage pick the rectangle at (sx, sy).
    XImage* image = XCreateImage(display_, visual, depth_, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(bitmap.Bits())),
                                 bitmap.Width(), bitmap.Height(), 32, bitmap.Stride() * 4);
    if (image == nullptr) return;
    XPutImage(display_, window_, gc_, image, sx, sy, x, y, w, h);
    // XDestroyImage would free data too; clearing it leaves the memory with its owner.
    image->data = nullptr;
    XDestroyImage(image);
    return;
  }
  // Any other visual: convert the rectangle pixel by pixel.
  XImage* image = XCreateImage(display_, visual, depth_, ZPixmap, 0, nullptr, w, h, 32, 0);
  if (image == nullptr) return;
  // Sized from the row length Xlib computed for this visual; the vector owns the buffer, which is
  // why data is cleared again before XDestroyImage.
  std::vector<char> data(static_cast<size_t>(image->bytes_per_line) * h);
  image->data = data.data();
  for (int32_t row = 0; row < h; ++row) {
    // Rows are read without clipping, so the source rectangle must lie inside the bitmap.
    const uint32_t* in = bitmap.Row(sy + row) + sx;
    for (int32_t col = 0; col < w; ++col) {
      const uint32_t c = in[col];
      XPutPixel(image, col, row,
                ToMask((c >> 16) & 0xFF, visual->red_mask) | ToMask((c >> 8) & 0xFF, visual->green_mask) |
                    ToMask(c & 0xFF, visual->blue_mask));
    }
  }
  XPutImage(display_, window_, gc_, image, 0, 0, x, y, w, h);
  image->data = nullptr;
  XDestroyImage(image);
}

bool X11Drawable::Sync() { return connection_->Sync(); }

void X11Drawable::Poll() {
  XEvent event;
  // Takes, without blocking, only the queued events of this window that match kWatched, until none
  // are left.
  while (XCheckWindowEvent(display_, window_, kWatched, &event)) {
    switch (event.type) {
      case Expose:
        exposed_ = true;
        break;
      case ConfigureNotify:
        width_ = event.xconfigure.width;
        height_ = event.xconfigure.height;
        break;
      case MapNotify:
        mapped_ = true;
        break;
      case UnmapNotify:
        mapped_ = false;
        break;
      case VisibilityNotify:
        // Partial covering still counts as visible; only VisibilityFullyObscured sets obscured_.
        obscured_ = event.xvisibility.state == VisibilityFullyObscured;
        break;
      default:
        break;
    }
  }
}

bool X11Drawable::MonitorsPoweredDown() const { return power_.PoweredDown(); }

bool X11Drawable::TakeExposed() {
  // Polls first so that an exposure still in the queue counts; reading the flag clears it.
  Poll();
  const bool exposed = exposed_;
  exposed_ = false;
  return exposed;
}

void StretchNearest(const Bitmap32& source, Bitmap32& target) {
  if (source.Empty() || target.Empty()) return;
  std::vector<int32_t> columns(static_cast<size_t>(target.Width()));
  for (int32_t x = 0; x < target.Width(); ++x) {
    // Samples at each target pixel's centre: a source 3 wide onto a target 6 wide gives columns
    // 0,0,1,1,2,2. The 64-bit products keep large sizes from overflowing.
    columns[x] =
        static_cast<int32_t>((2 * static_cast<int64_t>(x) + 1) * source.Width() / (2 * target.Width()));
  }
  for (int32_t y = 0; y < target.Height(); ++y) {
    const int32_t sy =
        static_cast<int32_t>((2 * static_cast<int64_t>(y) + 1) * source.Height() / (2 * target.Height()));
    const uint32_t* in = source.Row(sy);
    uint32_t* out = target.Row(y);
    // The alpha byte is forced opaque.
    for (int32_t x = 0; x < target.Width(); ++x) out[x] = in[columns[x]] | 0xFF000000u;
  }
}

bool WaitForWindowVisible(unsigned long id) {
  X11Connection connection;
  Display* display = connection.Get();
  if (display == nullptr) {
    WriteToStderr("Cannot open the X display");
    return false;
  }
  const auto window = static_cast<Window>(id);
  // StructureNotifyMask brings DestroyNotify, so the loop can stop when the window goes away; an
  // error from selecting on a bad id shows up at the first Sync.
  XSelectInput(display, window, StructureNotifyMask);
  for (;;) {
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, window, &attributes);
    if (!connection.Sync() || !ok) return false;
    if (attributes.map_state == IsViewable) return true;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == DestroyNotify && event.xdestroywindow.window == window) return false;
    }
    // Sleeps up to 100 ms, or until the server sends something, then asks for the map state again.
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    ::poll(&fd, 1, 100);
  }
}

bool DrawPreviewIntoX11Window(const std::string& picture, unsigned long id) {
  try {
    const Bitmap32 loaded = LoadPicture(picture);
    X11Drawable window(id);
    // The bitmap has the window's size, so the stretched picture covers the window from (0, 0).
    Bitmap32 stretched(window.Width(), window.Height());
    StretchNearest(loaded, stretched);
    window.Put(stretched, 0, 0, stretched.Width(), stretched.Height(), 0, 0);
    // Put only queues requests; Sync is what reveals that the window was gone.
    if (!window.Sync()) throw Error("Cannot draw into X11 window " + std::to_string(id));
    return true;
  } catch (const Error& e) {
    WriteToStderr(e.what());
    return false;
  }
}

}  // namespace kv
