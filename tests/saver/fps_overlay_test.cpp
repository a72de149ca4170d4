// The -fps overlay: what it counts, and where it draws.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "saver/fps_overlay_screen.h"
#include "tests/saver/fake_backend.h"

namespace kv {
namespace {

constexpr uint32_t kPicture = 0xFF3060A0u;

TEST(FpsCounter, FramesAndCpuLoadOverEachSecond) {
  uint64_t cpu = 0;
  FpsCounter counter([&] { return cpu; });
  EXPECT_EQ(counter.Lines(), (std::vector<std::string>{"FPS: -", "Load: -"}));
  counter.Frame(0);
  // 30 frames in the first second, a quarter of it on the CPU.
  for (uint32_t i = 1; i <= 30; ++i) {
    cpu += 250000 / 30;
    counter.Frame(i * 1000 / 30);
  }
  EXPECT_EQ(counter.Lines(), (std::vector<std::string>{"FPS: 30.0", "Load: 25.0%"}));
  // Ten more frames over two seconds: the numbers follow.
  for (uint32_t i = 1; i <= 10; ++i) counter.Frame(1000 + i * 200);
  EXPECT_EQ(counter.Lines()[0], "FPS: 5.0");
  EXPECT_EQ(counter.Lines()[1], "Load: 0.0%");
}

// Counts the overlay's text pixels in a rectangle.
int Yellow(const Bitmap32& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += b.Pixel(x, y) == 0xFFFFFF00u ? 1 : 0;
  }
  return n;
}

TEST(FpsOverlayScreen, DrawsIntoTheBottomLeftCornerOfWholeFrames) {
  test::FakeScreen screen;
  screen.scaled_available = true;
  ManualClock clock;
  FpsOverlayScreen overlay(screen, clock, [] { return uint64_t{0}; });
  const Bitmap32 frame(640, 480, kPicture);
  overlay.Present(0, 0, frame);
  ASSERT_EQ(screen.presents.size(), 1u);
  EXPECT_GT(Yellow(screen.surface, 0, 440, 80, 480), 20);
  EXPECT_EQ(Yellow(screen.surface, 0, 0, 640, 400), 0);
  EXPECT_EQ(screen.surface.Pixel(320, 240), kPicture);
  EXPECT_EQ(frame.Pixel(4, 470), kPicture) << "the show's own frame is left alone";
}

TEST(FpsOverlayScreen, AFrameAwayFromTheCornerGetsTheBoxBesideIt) {
  test::FakeScreen screen;
  ManualClock clock;
  FpsOverlayScreen overlay(screen, clock, [] { return uint64_t{0}; });
  overlay.Present(312, 234, Bitmap32(400, 300, kPicture));
  ASSERT_EQ(screen.presents.size(), 2u);
  EXPECT_EQ(screen.presents[1].x, 8);
  EXPECT_EQ(screen.presents[1].y + screen.presents[1].height, 768 - 8);
}

// The overlay changes from frame to frame, so a frame shown again is drawn
// whole; what the screen knows of its visibility and the display's frame
// requests comes through unchanged.
TEST(FpsOverlayScreen, DrawsFramesShownAgainAndPassesTheScreensStateOn) {
  test::FakeScreen screen;
  ManualClock clock;
  screen.clock = &clock;
  FpsOverlayScreen overlay(screen, clock, [] { return uint64_t{0}; });
  const Bitmap32 frame(1024, 768, kPicture);
  overlay.PresentAgain(0, 0, frame);
  ASSERT_FALSE(screen.presents.empty());
  EXPECT_FALSE(screen.presents[0].again);
  for (const bool visible : {true, false}) {
    screen.visible = visible;
    EXPECT_EQ(overlay.Visible(), visible);
  }
  EXPECT_FALSE(overlay.RequestFrame());
  screen.frame_interval = 16;
  EXPECT_TRUE(overlay.RequestFrame());
  EXPECT_EQ(screen.frame_requests, 1);
  EXPECT_FALSE(overlay.FrameWanted());
  clock.Advance(16);
  EXPECT_TRUE(overlay.FrameWanted());
}

}  // namespace
}  // namespace kv
