#include "platform/show/desktop_screen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <string>

#include "platform/show/input_router.h"
#include "tests/platform/qt_test_app.h"
#include "tests/show/x11_pixels.h"

namespace kv {
namespace {

// Lets the X server map the windows and Qt handle the exposes.
void Settle(int ms = 400) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

Bitmap32 Quadrants(int32_t w, int32_t h) {
  Bitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      b.SetPixel(x, y, x < w / 2 ? (y < h / 2 ? 0xFFFF0000u : 0xFF00FF00u) : (y < h / 2 ? 0xFF0000FFu : 0xFFFFFF00u));
    }
  }
  return b;
}

// Expects the four colours of Quadrants() in the quarters of the screen
// rectangle (left, top, width, height).
void ExpectQuadrantsOnScreen(int left, int top, int width, int height) {
  EXPECT_EQ(test::ScreenPixel(left + width / 4, top + height / 4), 0xFF0000u);
  EXPECT_EQ(test::ScreenPixel(left + width * 3 / 4, top + height / 4), 0x0000FFu);
  EXPECT_EQ(test::ScreenPixel(left + width / 4, top + height * 3 / 4), 0x00FF00u);
  EXPECT_EQ(test::ScreenPixel(left + width * 3 / 4, top + height * 3 / 4), 0xFFFF00u);
}

// The X11 title (_NET_WM_NAME) of the visible window titled `title` in Qt.
std::string X11TitleOf(const QString& title) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->title() != title || !window->isVisible()) continue;
    Display* display = XOpenDisplay(nullptr);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window->winId(), name, 0, 256, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
      text.assign(reinterpret_cast<const char*>(data), items);
      XFree(data);
    }
    XCloseDisplay(display);
    return text;
  }
  return "(no such window)";
}

TEST(DesktopScreen, WindowDrawingPutsTheFrameAtItsPositionOnBlack) {
  test::TestApp();
  InputRouter router;
  DesktopScreen screen(router, {.title = QStringLiteral("Sea Scenes")});
  EXPECT_EQ(X11TitleOf(QStringLiteral("Sea Scenes")), "Sea Scenes");
  ASSERT_EQ(screen.ScreenWidth(), 1280);
  ASSERT_EQ(screen.ScreenHeight(), 720);
  EXPECT_EQ(screen.ScreenBitsPerPixel(), 24);
  Settle();
  screen.Present(100, 50, Quadrants(200, 100));
  Settle(200);
  ExpectQuadrantsOnScreen(100, 50, 200, 100);
  EXPECT_EQ(test::ScreenPixel(99, 60), 0x000000u);
  EXPECT_EQ(test::ScreenPixel(100, 50), 0xFF0000u);
  EXPECT_EQ(test::ScreenPixel(299, 149), 0xFFFF00u);
  EXPECT_EQ(test::ScreenPixel(300, 150), 0x000000u);

  // A frame partly off screen is clipped; the capture shows what is on screen.
  screen.Present(-100, -50, Quadrants(200, 100));
  Bitmap32 captured(300, 200, 0xFF123456u);
  screen.Capture(captured);
  EXPECT_EQ(captured.Pixel(0, 0), 0xFFFFFF00u);  // the frame's bottom-right quadrant
  EXPECT_EQ(captured.Pixel(99, 49), 0xFFFFFF00u);
  EXPECT_EQ(captured.Pixel(100, 0), 0xFF000000u);
  EXPECT_EQ(captured.Pixel(150, 60), 0xFFFF0000u);  // left over from the first frame
  screen.ClearToBlack();
  screen.Capture(captured);
  EXPECT_EQ(captured.Pixel(150, 60), 0xFF000000u);
  Settle(200);
  EXPECT_EQ(test::ScreenPixel(150, 60), 0x000000u);
}

// The display says when it wants a frame: an asked window's update request
// arrives while events are handled; an unexposed show wants none.
TEST(DesktopScreen, FramesAreWantedWhenTheWindowAsksForThem) {
  test::TestApp();
  InputRouter router;
  DesktopScreen screen(router);
  Settle();
  ASSERT_TRUE(screen.Visible());
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(screen.RequestFrame());
    EXPECT_FALSE(screen.FrameWanted()) << round;
    QElapsedTimer timer;
    timer.start();
    while (!screen.FrameWanted() && timer.elapsed() < 1000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_TRUE(screen.FrameWanted()) << round;
    EXPECT_LT(timer.elapsed(), 200) << round;
    screen.Present(0, 0, Quadrants(64, 48));
  }
  for (QWindow* window : QGuiApplication::topLevelWindows()) window->hide();
  Settle(200);
  EXPECT_FALSE(screen.Visible());
  ASSERT_TRUE(screen.RequestFrame());
  Settle(200);
  EXPECT_FALSE(screen.FrameWanted());
}

// The 16:9 test screen shows a 4:3 surface at 960 x 720 between black bars.
void ExpectFourByThreeBetweenBars() {
  ExpectQuadrantsOnScreen(160, 0, 960, 720);
  for (const int x : {0, 159, 1120, 1279}) EXPECT_EQ(test::ScreenPixel(x, 360), 0x000000u) << x;
  EXPECT_EQ(test::ScreenPixel(160, 0), 0xFF0000u);
  EXPECT_EQ(test::ScreenPixel(1119, 719), 0xFFFF00u);
}

TEST(DesktopScreen, ScaledSurfaceKeepsTheFrameShapeOnAWideScreen) {
  test::TestApp();
  InputRouter router;
  DesktopScreen screen(router);
  Settle();
  ASSERT_TRUE(screen.InitScaledSurface(1280, 720, 24)) << "no OpenGL context under this X server";
  EXPECT_TRUE(screen.CanDraw());
  Settle();
  screen.Present(0, 0, Quadrants(64, 48));
  EXPECT_EQ(screen.SurfaceWidth(), 64);
  EXPECT_EQ(screen.SurfaceHeight(), 48);
  Settle(300);
  screen.Present(0, 0, Quadrants(64, 48));
  Settle(300);
  ExpectFourByThreeBetweenBars();
  Bitmap32 captured(64, 48);
  screen.Capture(captured);
  EXPECT_EQ(captured, Quadrants(64, 48));
  // Clearing paints the window under the surface: the frame stays.
  screen.ClearToBlack();
  Settle(200);
  ExpectFourByThreeBetweenBars();
  screen.Capture(captured);
  EXPECT_EQ(captured, Quadrants(64, 48));
  // A frame of the screen's own shape fills it.
  screen.Present(0, 0, Quadrants(128, 72));
  Settle(300);
  ExpectQuadrantsOnScreen(0, 0, 1280, 720);
}

}  // namespace
}  // namespace kv
