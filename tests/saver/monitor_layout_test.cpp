#include "saver/monitor_layout.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// A 1920x1080 primary on the right of a 1280x1024 monitor that starts
// 100 pixels higher.
const std::vector<ScreenRect> kTwo{{-1280, -100, 1280, 1024}, {0, 0, 1920, 1080}};

TEST(MonitorLayout, PrimaryOnlyDrawsOnThePrimaryAndBlackensTheRest) {
  const ShowLayout layout = LayOutShow(kTwo, 1, MonitorMode::kPrimaryOnly);
  EXPECT_EQ(layout.canvasWidth, 1920);
  EXPECT_EQ(layout.canvasHeight, 1080);
  ASSERT_EQ(layout.views.size(), 2u);
  EXPECT_TRUE(layout.views[0].black);
  EXPECT_FALSE(layout.views[1].black);
  EXPECT_EQ(layout.views[1].source, (ScreenRect{0, 0, 1920, 1080}));
  EXPECT_EQ(layout.views[1].target, (ScreenRect{0, 0, 1920, 1080}));
}

TEST(MonitorLayout, MirrorFitsThePrimarysPictureIntoEveryOtherMonitor) {
  const ShowLayout layout = LayOutShow(kTwo, 1, MonitorMode::kMirror);
  EXPECT_EQ(layout.canvasWidth, 1920);
  ASSERT_EQ(layout.views.size(), 2u);
  EXPECT_FALSE(layout.views[0].black);
  EXPECT_EQ(layout.views[0].source, (ScreenRect{0, 0, 1920, 1080}));
  // 16:9 into 1280x1024: 1280x720, centred with bars above and below.
  EXPECT_EQ(layout.views[0].target, (ScreenRect{0, 152, 1280, 720}));
}

TEST(MonitorLayout, SpanMakesOneCanvasOverTheBoundingBox) {
  const ShowLayout layout = LayOutShow(kTwo, 1, MonitorMode::kSpan);
  EXPECT_EQ(layout.canvasWidth, 3200);
  EXPECT_EQ(layout.canvasHeight, 1180);
  ASSERT_EQ(layout.views.size(), 2u);
  EXPECT_EQ(layout.views[0].source, (ScreenRect{0, 0, 1280, 1024}));
  EXPECT_EQ(layout.views[1].source, (ScreenRect{1280, 100, 1920, 1080}));
  EXPECT_EQ(layout.views[1].target, (ScreenRect{0, 0, 1920, 1080}));
}

TEST(MonitorLayout, OneMonitorIsTheSameInEveryModeAndNoneGivesNothing) {
  for (const int32_t setting : {0, 1, 2, 3, -1}) {
    const ShowLayout layout = LayOutShow({{0, 0, 800, 600}}, 5, MonitorModeFromSetting(setting));
    EXPECT_EQ(layout.canvasWidth, 800) << setting;
    ASSERT_EQ(layout.views.size(), 1u);
    EXPECT_EQ(layout.views[0].target, (ScreenRect{0, 0, 800, 600})) << setting;
  }
  EXPECT_TRUE(LayOutShow({}, 0, MonitorMode::kSpan).views.empty());
}

TEST(MonitorLayout, HeadsTheMonitorsDoNotCoverAreReportedOnce) {
  const std::vector<ScreenRect> heads{{0, 0, 800, 600}, {800, 0, 640, 480}, {800, 0, 640, 480}, {0, 0, 640, 480},
                                      {0, 0, 0, 0}};
  const std::vector<ScreenRect> uncovered = UncoveredHeads({{{0, 0, 800, 600}, 1}}, 0, heads);
  ASSERT_EQ(uncovered.size(), 1u);
  EXPECT_EQ(uncovered[0], (ScreenRect{800, 0, 640, 480}));
}

// The toolkit counts monitors in device-independent units, the heads in
// the display's pixels: a scaled monitor still covers its own head, and a
// head nobody covers is placed in the toolkit's units.
TEST(MonitorLayout, HeadsAreComparedAndPlacedAtTheToolkitsScale) {
  struct Case {
    std::vector<ScaledMonitor> monitors;
    size_t primary;
    std::vector<ScreenRect> heads;
    std::vector<ScreenRect> uncovered;
  };
  const Case cases[] = {
      {{{{0, 0, 1920, 1080}, 2}}, 0, {{0, 0, 3840, 2160}}, {}},
      {{{{0, 0, 960, 540}, 2}}, 0, {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}, {{960, 0, 640, 512}}},
      {{{{0, 0, 1000, 500}, 1.5}}, 0, {{0, 0, 1500, 750}, {1500, 0, 300, 150}}, {{1000, 0, 200, 100}}},
      // Mapped around the primary's corner when no monitor holds the head's.
      {{{{100, 0, 400, 300}, 2}, {{900, 0, 800, 600}, 1}}, 0, {{0, 700, 200, 100}}, {{50, 350, 100, 50}}},
      // By the monitor holding the head's corner.
      {{{{0, 0, 400, 300}, 2}, {{800, 0, 800, 600}, 1}}, 0, {{800, 0, 1600, 600}}, {{800, 0, 1600, 600}}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(UncoveredHeads(cases[i].monitors, cases[i].primary, cases[i].heads), cases[i].uncovered) << i;
  }
}

TEST(MonitorLayout, FitKeepingShapeCentresAndRounds) {
  EXPECT_EQ(FitKeepingShape(1920, 1080, 800, 600), (ScreenRect{240, 0, 1440, 1080}));
  EXPECT_EQ(FitKeepingShape(1024, 768, 1920, 1080), (ScreenRect{0, 96, 1024, 576}));
  EXPECT_TRUE(FitKeepingShape(100, 100, 0, 10).Empty());
}

}  // namespace
}  // namespace kv
