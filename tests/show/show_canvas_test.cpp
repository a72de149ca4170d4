#include "platform/show/show_canvas.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

#include "tests/platform/qt_test_app.h"
#include "tests/show/x11_pixels.h"

namespace kv {
namespace {

void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// On an X server with shared memory the canvas's rows go straight into a
// window, at any place; a window that is gone is refused, not fatal.
TEST(ShowCanvas, PutsItsRowsIntoAWindowThroughSharedMemory) {
  test::TestApp();
  ShowCanvas canvas;
  canvas.SetSize(64, 32);
  ASSERT_EQ(canvas.Image().size(), QSize(64, 32));
  EXPECT_EQ(canvas.Rows().Row(31)[63], 0xFF000000u);
  canvas.Fill(0xFF2040C0u);
  for (int32_t x = 32; x < 64; ++x) canvas.Rows().Row(5)[x] = 0xFFC03020u;

  QWindow window;
  window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  window.setGeometry(100, 100, 200, 100);
  window.show();
  Settle(300);
  ASSERT_TRUE(canvas.PutInto(window, QRect(0, 0, 64, 32), QPoint(10, 20)));
  EXPECT_EQ(test::ScreenPixel(110, 120), 0x2040C0u);
  EXPECT_EQ(test::ScreenPixel(150, 125), 0xC03020u);
  ASSERT_TRUE(canvas.PutInto(window, QRect(32, 5, 32, 1), QPoint(0, 0)));
  EXPECT_EQ(test::ScreenPixel(100, 100), 0xC03020u);

  EXPECT_FALSE(canvas.PutInto(window, QRect(), QPoint(0, 0)));
  // The X window destroyed behind Qt's back.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XDestroyWindow(display, static_cast<Window>(window.winId()));
  XSync(display, False);
  XCloseDisplay(display);
  EXPECT_FALSE(canvas.PutInto(window, QRect(0, 0, 64, 32), QPoint(0, 0)));

  canvas.SetSize(0, 0);
  EXPECT_TRUE(canvas.Image().isNull());
  EXPECT_FALSE(canvas.PutInto(window, QRect(0, 0, 1, 1), QPoint(0, 0)));
}

}  // namespace
}  // namespace kv
