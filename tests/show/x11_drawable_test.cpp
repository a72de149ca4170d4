/*
 * Tests the X11 drawing path for a show placed in another client's window: nearest-neighbour
 * stretching, drawing a preview picture into a window, waiting for a window to be mapped, and
 * X11WindowScreen presenting, capturing and following the host window. HostWindow and
 * LaterOnWindow act as the host client, each on an X connection of its own, while ScreenPixel
 * reads back what reached the server. Timing rests on short sleeps after XSync, so the X server
 * must handle each request within them.
 */
#include "platform/show/x11_drawable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "platform/show/input_router.h"
#include "platform/show/x11_window_screen.h"
#include "tests/show/x11_pixels.h"  // last: Xlib defines macros

namespace kv {
namespace {

// A mapped window of another client, as a screensaver host would make it.
class HostWindow {
 public:
  // The window gets gray 0x808080 as its background, which later tests use to tell the host's own
  // paint from the show's. XSync waits until the server has processed the create and the map, and
  // the 100 ms sleep then gives the map time to take effect before pixels are read.
  HostWindow(int x, int y, int w, int h, bool mapped = true) : display_(XOpenDisplay(nullptr)) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, w, h, 0, 0, 0x808080);
    if (mapped) XMapWindow(display_, window_);
    XSync(display_, False);
    usleep(100000);
  }
  ~HostWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  unsigned long Id() const { return window_; }

 private:
  Display* display_;
  Window window_;
};

TEST(StretchNearest, RepeatsAndDropsWholePixels) {
  Bitmap32 source(2, 2);
  source.SetPixel(0, 0, 0xFF000001u);
  source.SetPixel(1, 0, 0xFF000002u);
  source.SetPixel(0, 1, 0xFF000003u);
  source.SetPixel(1, 1, 0xFF000004u);
  Bitmap32 big(4, 3);
  StretchNearest(source, big);
  // Columns double exactly. The three rows made from two match sampling at pixel centres: 0.5, 1.5
  // and 2.5 scaled by 2/3 give 0.33, 1.0 and 1.67, so source rows 0, 1 and 1.
  const uint32_t expected[3][4] = {{1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.Pixel(x, y), 0xFF000000u | expected[y][x]) << x << "," << y;
  }
  Bitmap32 small(1, 1);
  StretchNearest(source, small);
  // By the same rule the single pixel samples source (1, 1), the value 4, not (0, 0).
  EXPECT_EQ(small.Pixel(0, 0), 0xFF000004u);
}

TEST(DrawPreviewIntoX11Window, StretchesThePictureOverTheWindow) {
  const std::string path = testing::TempDir() + "preview_test.bmp";
  Bitmap32 picture(4, 2);
  for (int x = 0; x < 4; ++x) {
    picture.SetPixel(x, 0, x < 2 ? 0xFFFF0000u : 0xFF00FF00u);
    picture.SetPixel(x, 1, x < 2 ? 0xFF0000FFu : 0xFFFFFFFFu);
  }
  SaveBmp(picture, path);
  HostWindow host(50, 40, 152, 112);
  ASSERT_TRUE(DrawPreviewIntoX11Window(path, host.Id()));
  EXPECT_EQ(test::ScreenPixel(0, 0, host.Id()), 0xFF0000u);
  EXPECT_EQ(test::ScreenPixel(151, 0, host.Id()), 0x00FF00u);
  EXPECT_EQ(test::ScreenPixel(0, 111, host.Id()), 0x0000FFu);
  EXPECT_EQ(test::ScreenPixel(151, 111, host.Id()), 0xFFFFFFu);
  // The host sits at (50, 40) on the root window, so screen point (75, 55) is window point (25,
  // 15), inside the red top-left quarter.
  EXPECT_EQ(test::ScreenPixel(75, 55), 0xFF0000u);  // on the screen too
  std::remove(path.c_str());
}

TEST(DrawPreviewIntoX11Window, FailsCleanlyForAMissingWindowOrPicture) {
  const std::string path = testing::TempDir() + "preview_missing_window.bmp";
  SaveBmp(Bitmap32(2, 2, 0xFFFFFFFFu), path);
  // 0x7FFFFFF is used as an id that names no window; the picture exists, so only the window can
  // fail.
  EXPECT_FALSE(DrawPreviewIntoX11Window(path, 0x7FFFFFF));
  HostWindow host(0, 0, 20, 20);
  EXPECT_FALSE(DrawPreviewIntoX11Window(testing::TempDir() + "no_such_picture.jpg", host.Id()));
  std::remove(path.c_str());
}

// Maps or destroys another client's window `delayMs` from now, on a
// connection of its own.
std::thread LaterOnWindow(unsigned long id, bool destroy, int delayMs) {
  // The lambda copies id, destroy and delayMs, so the thread needs nothing from the caller's
  // frame. XCloseDisplay flushes the queued map or destroy request to the server.
  return std::thread([=] {
    usleep(static_cast<useconds_t>(delayMs) * 1000);
    Display* display = XOpenDisplay(nullptr);
    if (destroy) {
      XDestroyWindow(display, id);
    } else {
      XMapWindow(display, id);
    }
    XCloseDisplay(display);
  });
}

TEST(WaitForWindowVisible, WaitsForTheMapAndGivesUpOnAMissingOrDestroyedWindow) {
  EXPECT_FALSE(WaitForWindowVisible(0x7FFFFFF));

  HostWindow shown(0, 0, 40, 30, false);
  auto start = std::chrono::steady_clock::now();
  std::thread mapper = LaterOnWindow(shown.Id(), false, 300);
  EXPECT_TRUE(WaitForWindowVisible(shown.Id()));
  // The window is mapped 300 ms after start; 250 ms leaves room for timer slack while still
  // proving the call waited.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  mapper.join();

  Display* display = XOpenDisplay(nullptr);
  // This window is never mapped, so the wait can only end because the window is destroyed.
  const Window doomed = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 30, 0, 0, 0);
  XSync(display, False);
  start = std::chrono::steady_clock::now();
  std::thread destroyer = LaterOnWindow(doomed, true, 300);
  EXPECT_FALSE(WaitForWindowVisible(doomed));
  // Once the window is gone, the wait must give up within 5 seconds of the start.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  destroyer.join();
  XCloseDisplay(display);
}

TEST(X11WindowScreen, DrawsIntoTheHostWindowAtItsSize) {
  HostWindow host(300, 200, 320, 240);
  InputRouter router;
  X11WindowScreen screen(host.Id(), router);
  EXPECT_EQ(screen.ScreenWidth(), 320);
  EXPECT_EQ(screen.ScreenHeight(), 240);
  EXPECT_FALSE(screen.InitScaledSurface(320, 240, 24));
  EXPECT_EQ(test::ScreenPixel(10, 10, host.Id()), 0x000000u);  // black at the start
  // The 100 x 100 frame at (300, 220) is clipped to its top-left 20 x 20 by the 320 x 240 window.
  screen.Present(300, 220, Bitmap32(100, 100, 0xFF20A040u));
  EXPECT_EQ(test::ScreenPixel(305, 225, host.Id()), 0x20A040u);
  EXPECT_EQ(test::ScreenPixel(299, 225, host.Id()), 0x000000u);
  Bitmap32 captured(320, 240);
  screen.Capture(captured);
  EXPECT_EQ(captured.Pixel(319, 239), 0xFF20A040u);
  EXPECT_EQ(captured.Pixel(0, 0), 0xFF000000u);
}

// A host window mapped after the show began drawing shows the whole canvas
// (black around the frame) at the next frame, not its own background.
// Also when the frame after the expose is the same still picture again.
TEST(X11WindowScreen, RedrawsTheWholeCanvasAfterAnExpose) {
  for (const bool again : {false, true}) {
    HostWindow host(100, 100, 200, 150, false);
    InputRouter router;
    X11WindowScreen screen(host.Id(), router);
    const Bitmap32 frame(20, 20, 0xFF20A040u);
    screen.Present(50, 50, frame);
    Display* display = XOpenDisplay(nullptr);
    XMapWindow(display, host.Id());
    XSync(display, False);
    XCloseDisplay(display);
    usleep(100000);
    // Mapping exposes the window, and until the next present it shows its own gray background.
    EXPECT_EQ(test::ScreenPixel(5, 5, host.Id()), 0x808080u) << again;  // the host's background
    if (again) {
      screen.PresentAgain(50, 50, frame);
    } else {
      screen.Present(50, 50, frame);
    }
    EXPECT_EQ(test::ScreenPixel(5, 5, host.Id()), 0x000000u) << again;
    EXPECT_EQ(test::ScreenPixel(55, 55, host.Id()), 0x20A040u) << again;
  }
}

// The host window's size and mapping are followed: a grown window gets a
// black canvas of its new size; an unmapped or wholly covered one is not
// visible.
TEST(X11WindowScreen, FollowsTheHostWindowsSizeAndVisibility) {
  HostWindow host(100, 100, 200, 150);
  InputRouter router;
  X11WindowScreen screen(host.Id(), router);
  EXPECT_TRUE(screen.Visible());
  screen.Present(0, 0, Bitmap32(200, 150, 0xFF20A040u));
  Display* display = XOpenDisplay(nullptr);
  XResizeWindow(display, host.Id(), 400, 300);
  XSync(display, False);
  usleep(100000);
  // The new size is picked up only when TrackSize is called.
  screen.TrackSize();
  EXPECT_EQ(screen.ScreenWidth(), 400);
  EXPECT_EQ(screen.ScreenHeight(), 300);
  EXPECT_EQ(test::ScreenPixel(100, 100, host.Id()), 0x000000u);  // nothing of the old frame
  EXPECT_EQ(test::ScreenPixel(399, 299, host.Id()), 0x000000u);

  // After the resize the host spans (100, 100) to (500, 400). The cover spans (50, 50) to (650,
  // 550), so it hides the host entirely.
  const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 600, 500, 0, 0, 0);
  XMapWindow(display, cover);
  XSync(display, False);
  usleep(100000);
  EXPECT_FALSE(screen.Visible());
  XUnmapWindow(display, cover);
  XSync(display, False);
  usleep(100000);
  EXPECT_TRUE(screen.Visible());
  XUnmapWindow(display, host.Id());
  XSync(display, False);
  usleep(100000);
  EXPECT_FALSE(screen.Visible());
  XDestroyWindow(display, cover);
  XCloseDisplay(display);
}

TEST(X11WindowScreen, RefusesAWindowThatDoesNotExist) {
  InputRouter router;
  // Constructing on a missing window throws Error instead of yielding a screen.
  EXPECT_THROW({ X11WindowScreen screen(0x7FFFFFF, router); }, Error);
}

}  // namespace
}  // namespace kv
