/*
 * Tests slide transitions. Each effect in the table is replaced by one that records its progress
 * values and its table index. The fixture sets up two pictures shown in list order with
 * transitions on. NextSlide makes the current slide due, and the next IdleFrame then runs the
 * whole transition inside that single call. The tests check four things: how many steps fit the
 * transition time, how steps are paced and which effect is chosen, what a bad list entry does, and
 * the size of the frames the effect works on.
 */
#include <gtest/gtest.h>

#include "tests/saver/show_fixture.h"

namespace kv::test {
namespace {

// Effects are plain function pointers with no context, so each call records into these globals.
// SetUp clears both, and tests that loop clear g_progress on each round themselves.
std::vector<int32_t> g_progress;
std::vector<int32_t> g_effect_ids;

// The Id template argument gives each table entry its own function, so g_effect_ids shows which
// entry ran. Copying the image at P = 100 leaves the work frame holding the new picture.
template <int32_t Id>
void RecordingEffect(Bitmap32& work, const Bitmap32& image, int32_t, int32_t, int32_t, int32_t, int32_t p) {
  g_progress.push_back(p);
  g_effect_ids.push_back(Id);
  if (p == 100) work = image;
}

// Only indices 1 and 130 are filled; every other entry stays value-initialised.
TKVfmScrSvr::EffectTable RecordingTable() {
  TKVfmScrSvr::EffectTable table{};
  table[1] = {"one", &RecordingEffect<1>};
  table[130] = {"onethirty", &RecordingEffect<130>};
  return table;
}

class TransitionTest : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    g_progress.clear();
    g_effect_ids.clear();
    AddPicture("a.bmp", 16, 8, 0xFF112233u);
    AddPicture("b.bmp", 16, 8, 0xFF445566u);
    // Two pictures in list order with effect 1 allowed, so the first NextSlide moves from a.bmp to
    // b.bmp through the recording effect.
    project.Setting.Transition = true;
    project.Setting.ShowImageMode = 1;
    project.Setting.TransitionEffects = "1";
  }
  // The table is installed after Show(), so every transition from here on calls the recording
  // effects.
  TKVfmScrSvr& ShowWithTable() {
    TKVfmScrSvr& w = Show();
    w.UseEffectTable(table_);
    return w;
  }
  // Setting the clock to the slide's start plus its Duration in seconds makes the slide due, so
  // the following IdleFrame starts the transition.
  void NextSlide(TKVfmScrSvr& w) {
    backend.clock.Set(w.SlideStart() + static_cast<uint32_t>(project.Setting.Duration) * 1000u);
    w.IdleFrame();
  }
  TKVfmScrSvr::EffectTable table_ = RecordingTable();
};

TEST_F(TransitionTest, StepCountFromTheFirstStepAndProgressSequence) {
  project.Setting.TransitionTime = 2000;
  TKVfmScrSvr& w = ShowWithTable();
  // The first step (P = 0) takes 30 ms; the others no time.
  backend.screen.on_present = [&] {
    if (g_progress.size() == 1) backend.clock.Advance(30);
  };
  NextSlide(w);
  EXPECT_EQ(w.TransitionSteps(), 64);  // 2000 / 31
  // There are 65 calls: one at P = 0, then one per step. Step i draws i * 100 / 64 rounded, so
  // step 1 is 1.5625 -> 2, and step 64 is exactly 100.
  ASSERT_EQ(g_progress.size(), 65u);
  EXPECT_EQ(g_progress[0], 0);
  EXPECT_EQ((std::vector<int32_t>(g_progress.begin() + 1, g_progress.begin() + 9)),
            (std::vector<int32_t>{2, 3, 5, 6, 8, 9, 11, 12}));  // 12.5 -> 12
  EXPECT_EQ(g_progress.back(), 100);
  // Once the transition is over, the show is on the second picture.
  EXPECT_EQ(Name(w.CurrentFile()), "b.bmp");
}

// Where the display tells its refresh, steps go to it one refresh apart and
// never faster than the show's frames; waiting handles messages, and the
// step count still fills the transition time.
TEST_F(TransitionTest, StepsArePacedByTheDisplayNoFasterThanTheFrameTime) {
  project.Setting.TransitionTime = 1000;
  for (const uint32_t interval : {16u, 50u}) {
    // Each interval gets a fresh window from Show() and a cleared progress record.
    g_progress.clear();
    backend.screen.frame_interval = interval;
    TKVfmScrSvr& w = ShowWithTable();
    backend.pump.SetInput(&w);
    uint32_t clockAtWait = 0;
    backend.pump.on_process = [&](ShowInput&) {
      // A wait lets the time it was given pass.
      if (backend.pump.waits > 0 && backend.clock.TickCount() == clockAtWait) backend.clock.Advance(1);
      // Remembering the clock at each processing lets the next call tell whether a wait let no
      // time pass. Without the 1 ms advance, the fake clock would stand still while the show
      // waits.
      clockAtWait = backend.clock.TickCount();
    };
    // One pass before `times` is hooked keeps the first slide's presents out of the measured gaps.
    Passes(1);
    std::vector<uint32_t> times;
    backend.screen.on_present = [&] { times.push_back(backend.clock.TickCount()); };
    const int32_t waits = backend.pump.waits;
    NextSlide(w);
    backend.pump.on_process = nullptr;
    const uint32_t step = std::max(interval, TKVfmScrSvr::kFrameTimeMs);
    ASSERT_GT(times.size(), 3u) << interval;
    // Each gap between successive presents must be at least the step; the gap before the final
    // present is left unchecked.
    for (size_t i = 1; i + 1 < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], step) << interval << " " << i;
    EXPECT_GT(backend.pump.waits, waits);
    // The count divides the time by the step plus one, just as the first test divides 2000 by its
    // 30 ms first step plus one.
    EXPECT_EQ(w.TransitionSteps(), static_cast<int32_t>(1000 / (step + 1))) << interval;
    EXPECT_EQ(g_progress.back(), 100);
  }
}

TEST_F(TransitionTest, TooShortTimeShowsOnlyTheFirstStep) {
  for (int32_t time : {0, -5, 10}) {
    g_progress.clear();
    project.Setting.TransitionTime = time;
    TKVfmScrSvr& w = ShowWithTable();
    // Every present costs 20 ms, so the first step alone outlasts each of these times and no
    // further step is drawn, not even P = 100.
    backend.screen.on_present = [&] { backend.clock.Advance(20); };
    NextSlide(w);
    EXPECT_EQ(w.TransitionSteps(), 0) << time;
    EXPECT_EQ(g_progress, std::vector<int32_t>{0}) << time;
  }
}

TEST_F(TransitionTest, AllowedListPicksTheEffect) {
  // An empty list ends up on effect 1, and the list "130" on effect 130; every recorded call
  // across both slide changes must use that one id.
  for (const auto& [text, id] : {std::pair<const char*, int32_t>{"", 1}, {"130", 130}}) {
    g_effect_ids.clear();
    project.Setting.TransitionEffects = text;
    project.Setting.TransitionTime = 100;
    TKVfmScrSvr& w = ShowWithTable();
    NextSlide(w);
    NextSlide(w);
    ASSERT_FALSE(g_effect_ids.empty());
    for (int32_t used : g_effect_ids) EXPECT_EQ(used, id) << text;
  }
}

TEST_F(TransitionTest, BadEntryEndsTheTransitionAndTheNewSlideStays) {
  // "x" names no effect, so no effect is ever called, yet the slide still changes. Duration 10
  // keeps b.bmp up after a further 40 ms.
  project.Setting.TransitionEffects = "x";
  project.Setting.Duration = 10;
  TKVfmScrSvr& w = ShowWithTable();
  NextSlide(w);
  EXPECT_TRUE(g_progress.empty());
  EXPECT_EQ(backend.screen.captures, 1);  // the old picture was captured first
  EXPECT_EQ(Name(w.CurrentFile()), "b.bmp");
  backend.clock.Advance(40);
  w.IdleFrame();
  EXPECT_EQ(Name(w.CurrentFile()), "b.bmp");
}

TEST_F(TransitionTest, SmallPictureSitsCentredOnBlackInTheNewFrame) {
  // With Stretch off and no transition time, only the P = 0 step runs, and NewFrame holds the
  // unscaled 16 x 8 picture inside a screen-sized frame.
  project.Setting.Stretch = false;
  project.Setting.TransitionTime = 0;
  TKVfmScrSvr& w = ShowWithTable();
  NextSlide(w);
  const Bitmap32& frame = w.NewFrame();
  ASSERT_EQ(frame.Width(), 1024);
  ASSERT_EQ(frame.Height(), 768);
  EXPECT_EQ(frame.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(frame.Pixel(504, 380), 0xFF445566u);  // (1024 - 16) / 2, (768 - 8) / 2
  EXPECT_EQ(frame.Pixel(503, 380), 0xFF000000u);
}

TEST_F(TransitionTest, InputDuringATransitionDoesNotCutItShort) {
  project.Setting.TransitionTime = 1000;
  TKVfmScrSvr& w = ShowWithTable();
  backend.pump.SetInput(&w);
  // A key press arrives at every message processing. With the first step taking 99 ms, 1000 / (99
  // + 1) gives 10 steps, so 11 calls ending at 100 show the transition finished although closing
  // was requested.
  backend.pump.on_process = [](ShowInput& in) { in.KeyPress('q'); };
  backend.screen.on_present = [&] {
    if (g_progress.size() == 1) backend.clock.Advance(99);
  };
  NextSlide(w);
  EXPECT_TRUE(w.CloseRequested());
  EXPECT_EQ(g_progress.size(), 11u);
  EXPECT_EQ(g_progress.back(), 100);
}

TEST_F(TransitionTest, ScaledSurfaceTransitionsAtTheSurfaceSize) {
  // With the scaled surface in use, the effect works at the surface's 800 x 600 rather than the
  // screen's size, and the new picture is stretched to fill it.
  project.Setting.DirectX = true;
  project.Setting.DirectXQuality = 1;
  project.Setting.TransitionTime = 0;
  backend.screen.scaled_available = true;
  TKVfmScrSvr& w = ShowWithTable();
  w.IdleFrame();  // the first frame gives the surface its size
  NextSlide(w);
  EXPECT_EQ(g_progress, std::vector<int32_t>{0});
  EXPECT_EQ(w.WorkFrame().Width(), 800);
  EXPECT_EQ(w.WorkFrame().Height(), 600);
  EXPECT_EQ(w.NewFrame().Pixel(0, 0), 0xFF445566u);  // stretched over the whole frame
}

}  // namespace
}  // namespace kv::test
