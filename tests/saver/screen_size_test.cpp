/*
 * Tests how the show reacts when the fake screen changes size between idle passes. A still slide,
 * fitted with stretch and proportion, is fitted again on the next pass over a single clear to
 * black, and it keeps its own clock. A transition that is running carries on at the new size. With
 * the scaled surface, the surface fits itself, so nothing is cleared or reloaded.
 */
#include <gtest/gtest.h>

#include "tests/saver/show_fixture.h"

namespace kv::test {
namespace {

// A screen (or host window) that changes size during the show.
class ScreenSizeTest : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    // Both pictures are 4:3 and have distinct colours, so a pixel's colour shows which picture was
    // drawn.
    AddPicture("a.bmp", 400, 300, 0xFF112233u);
    AddPicture("b.bmp", 400, 300, 0xFF445566u);
    project.Setting.ShowImageMode = 1;
    project.Setting.Stretch = true;
    project.Setting.Proportional = true;
  }
};

TEST_F(ScreenSizeTest, TheSlideIsFittedAgainAtOnceOverBlack) {
  TKVfmScrSvr& w = Show();
  Passes(1);
  // At the starting screen size the 4:3 picture is fitted to 1024 pixels wide.
  EXPECT_EQ(w.Picture().Width(), 1024);
  const uint32_t slideStart = w.SlideStart();
  const int32_t clears = backend.screen.clears;

  // At 16:9 the height limits the fit: 900 high gives 900*4/3 = 1200 wide, placed at x =
  // (1600-1200)/2 = 200, after exactly one clear.
  backend.screen.width = 1600;
  backend.screen.height = 900;
  Passes(1);
  EXPECT_EQ(backend.screen.clears, clears + 1);
  EXPECT_EQ(w.Picture().Width(), 1200);
  EXPECT_EQ(w.Picture().Height(), 900);
  const FakeScreen::PresentCall& last = backend.screen.presents.back();
  EXPECT_EQ(last.x, 200);
  EXPECT_EQ(last.y, 0);
  EXPECT_EQ(last.width, 1200);
  // The same slide, on its own clock.
  EXPECT_EQ(Name(w.CurrentFile()), "a.bmp");
  EXPECT_EQ(w.SlideStart(), slideStart);

  // At the same size no further clear follows, so a refit happens only once for each change.
  Passes(3);
  EXPECT_EQ(backend.screen.clears, clears + 1);  // nothing more to follow
}

TEST_F(ScreenSizeTest, ATransitionGoesOnAtTheNewSize) {
  project.Setting.Transition = true;
  project.Setting.TransitionTime = 1000;
  project.Setting.TransitionEffects = "1";
  TKVfmScrSvr& w = Show();
  Passes(1);
  // Each present takes 10 ms, and after the fourth the screen shrinks to 800x450 in the middle of
  // the transition.
  backend.screen.on_present = [&] {
    backend.clock.Advance(10);
    if (backend.screen.presents.size() == 4) {
      backend.screen.width = 800;
      backend.screen.height = 450;
    }
  };
  // Setting the clock to the slide's due time makes the next pass run the whole transition to
  // picture b.
  backend.clock.Set(w.SlideStart() + static_cast<uint32_t>(project.Setting.Duration) * 1000u);
  w.IdleFrame();
  ASSERT_GT(w.TransitionSteps(), 4);
  EXPECT_EQ(w.WorkFrame().Width(), 800);
  EXPECT_EQ(w.NewFrame().Height(), 450);
  // The new picture (600 x 450) sits centred in the new frame.
  EXPECT_EQ(w.NewFrame().Pixel(100, 200), 0xFF445566u);
  EXPECT_EQ(w.NewFrame().Pixel(99, 200), 0xFF000000u);
  const FakeScreen::PresentCall& last = backend.screen.presents.back();
  EXPECT_EQ(last.width, 600);  // the new slide's first frame after the transition
  EXPECT_EQ(last.x, 100);
  // The presents between index 5 and the last belong to the transition at the new 800-pixel width.
  for (size_t i = 5; i + 1 < backend.screen.presents.size(); ++i) {
    EXPECT_EQ(backend.screen.presents[i].width, 800) << i;
  }
}

TEST_F(ScreenSizeTest, TheScaledSurfaceFitsItselfAndNothingIsReloaded) {
  project.Setting.DirectX = true;
  // With the scaled surface available, a width change neither clears the screen nor changes the
  // 800-wide quality frame.
  backend.screen.scaled_available = true;
  TKVfmScrSvr& w = Show();
  Passes(1);
  const int32_t clears = backend.screen.clears;
  backend.screen.width = 1600;
  Passes(1);
  EXPECT_EQ(backend.screen.clears, clears);
  EXPECT_EQ(w.Picture().Width(), 800);  // the quality frame size
}

}  // namespace
}  // namespace kv::test
