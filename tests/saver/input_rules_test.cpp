/*
 * Drives a TKVfmScrSvr through ShowTest's fake backend to check which input ends the show. Mouse
 * moves count down five ignored moves, then record a position, and then end the show on a step of
 * three pixels. A key press or a mouse-down ends it, while F1, F2, a cursor key and a mouse-up do
 * not; the second F1 restarts the scene. The ShowModal tests script input through the pump hook
 * and count presents to pick their moment. They also check that the show leaves the cursor shown
 * and unhooks itself, that it draws nothing while hidden and that it handles an empty play list.
 */
#include <gtest/gtest.h>

#include "image/jpeg_codec.h"
#include "render/anim_engine.h"
#include "scene/area_colors.h"
#include "scene/area_mask.h"
#include "scene/project.h"
#include "scene/scene_writer.h"
#include "tests/saver/show_fixture.h"

namespace kv::test {
namespace {

using InputRulesTest = ShowTest;

TEST_F(InputRulesTest, FirstFiveMovesIgnoredThenTwoPixelRule) {
  AddPicture("a.bmp");
  TKVfmScrSvr& w = Show();
  for (int i = 0; i < 5; ++i) w.FormMouseMove(100 * i, 300 * i);  // ignored, whatever the distance
  EXPECT_FALSE(w.CloseRequested());
  w.FormMouseMove(500, 500);  // only records the position
  EXPECT_FALSE(w.CloseRequested());
  // Each move is 2 px from the one before, so the comparison is against the last move and not
  // against (500, 500), although the total drift reaches 100 px.
  for (int i = 1; i <= 50; ++i) w.FormMouseMove(500 + 2 * i, 500 - 2 * i);  // slow drift
  EXPECT_FALSE(w.CloseRequested());
  w.FormMouseMove(600 + 3, 400);
  EXPECT_TRUE(w.CloseRequested());
}

TEST_F(InputRulesTest, ThreePixelsInYAlsoEnds) {
  AddPicture("a.bmp");
  TKVfmScrSvr& w = Show();
  for (int i = 0; i < 6; ++i) w.FormMouseMove(10, 10);
  // A move of 3 px in y alone, from 10 to 7.
  w.FormMouseMove(10, 7);
  EXPECT_TRUE(w.CloseRequested());
}

TEST_F(InputRulesTest, CloseQueryRestoresTheCountdown) {
  AddPicture("a.bmp");
  TKVfmScrSvr& w = Show();
  for (int i = 0; i < 6; ++i) w.FormMouseMove(10, 10);
  // Six moves have used up the five ignored ones.
  EXPECT_EQ(w.MouseCountdown(), 0);
  // Returns true and resets the countdown to five, but keeps the recorded position.
  EXPECT_TRUE(w.FormCloseQuery());
  EXPECT_EQ(w.MouseCountdown(), 5);
  for (int i = 0; i < 5; ++i) w.FormMouseMove(900, 900);
  EXPECT_FALSE(w.CloseRequested());
  // The last recorded position is still (10, 10): the sixth move ends it.
  w.FormMouseMove(900, 900);
  EXPECT_TRUE(w.CloseRequested());
}

TEST_F(InputRulesTest, KeysAndButtons) {
  AddPicture("a.bmp");
  TKVfmScrSvr& w = Show();
  w.FormKeyDown(kVkF1);
  EXPECT_TRUE(w.F1Switch());
  w.FormKeyDown(kVkF1);
  EXPECT_FALSE(w.F1Switch());
  w.FormKeyDown(113);  // F2
  w.FormKeyDown(37);   // cursor left
  // Releasing a button does not end the show; pressing one does, as the second show checks.
  w.FormMouseUp();
  EXPECT_FALSE(w.CloseRequested());
  w.FormKeyPress('a');
  EXPECT_TRUE(w.CloseRequested());

  // A fresh show on the same project and backend, so the mouse-down is tested without the first
  // show's state.
  TKVfmScrSvr second(project, backend);
  second.FormShow();
  second.FormMouseDown();
  EXPECT_TRUE(second.CloseRequested());
}

// F1 once changes nothing; the second press restarts the scene's frame from
// its background.
TEST_F(InputRulesTest, SecondF1RestartsTheSceneFromItsBackground) {
  Bitmap32 background(64, 48);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x)
      background.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 4 << 16 | y * 5));
  SceneFileData data;
  data.BackgroundJpeg = EncodeJpeg(background, 95);
  data.PreviewJpeg = EncodeJpeg(Bitmap32(8, 6, 0xFF808080u));
  TWaveParam water;
  water.Amplitude = 4;
  water.WaveCount = 6;
  water.Speed = 10;
  water.Horizontal = 1;
  water.Vertical = 1;
  water.Period = 360;
  data.Areas = {water};
  data.MaskWords = EncodeAreaMask(Bitmap32(64, 48, AreaColors[1]));
  const std::string path = (folder_ / "water.kvp").string();
  WriteSceneFile(data, path);
  project.FileList.Names.push_back(path);
  project.FileList.Flags.push_back("TRUE");
  // Without stretching, CurrentFrame can equal Background pixel for pixel.
  project.Setting.Stretch = false;
  TKVfmScrSvr& w = Show();
  ASSERT_NE(w.Scene(), nullptr);
  // Ten passes let the ripple move the frame away from the background before F1 is pressed.
  Passes(10);
  const Bitmap32 rippled = w.Engine()->CurrentFrame();
  ASSERT_NE(rippled, w.Scene()->Background);
  w.FormKeyDown(kVkF1);
  EXPECT_EQ(w.Engine()->CurrentFrame(), rippled);
  w.FormKeyDown(kVkF1);
  EXPECT_EQ(w.Engine()->CurrentFrame(), w.Scene()->Background);
  EXPECT_FALSE(w.CloseRequested());
}

TEST_F(InputRulesTest, ModalLoopRunsFramesUntilInputEndsIt) {
  AddPicture("a.bmp");
  AddPicture("b.bmp");
  int32_t frames = 0;
  // Each Present counts as a frame; the pump hook reads this count to decide when to send keys.
  backend.screen.on_present = [&] { ++frames; };
  backend.pump.on_process = [&](ShowInput& in) {
    if (frames == 3) in.KeyDown(kVkF1);  // does not end the show
    if (frames == 10) in.KeyPress(' ');
  };
  TKVfmScrSvr w(project, backend);
  w.ShowModal();
  // The space at frame ten ends the show before another present, and the F1 at frame three does
  // not end it.
  EXPECT_EQ(frames, 10);
  // After ShowModal, the cursor is shown again, the idle handler is removed and the pump no longer
  // holds the show's input.
  EXPECT_TRUE(backend.screen.cursor_visible);
  EXPECT_FALSE(w.IdleInstalled());
  EXPECT_EQ(backend.pump.input, nullptr);
}

// A show nobody can see (its windows covered or unmapped) draws nothing and
// waits for messages; it draws again once it can be seen.
TEST_F(InputRulesTest, NothingIsDrawnWhileTheShowCannotBeSeen) {
  AddPicture("a.bmp");
  backend.screen.visible = false;
  int32_t framesWhileHidden = -1;
  backend.pump.on_process = [&](ShowInput& in) {
    // Six pump calls pass while the show is hidden, and then the screen is made visible.
    if (backend.pump.calls == 6) {
      framesWhileHidden = static_cast<int32_t>(backend.screen.presents.size());
      backend.screen.visible = true;
    }
    if (backend.screen.presents.size() == 3) in.KeyPress(' ');
  };
  TKVfmScrSvr w(project, backend);
  w.ShowModal();
  EXPECT_EQ(framesWhileHidden, 0);
  EXPECT_GE(backend.pump.waits, 3);  // one per pass while hidden
  // Space is pressed once three frames are out, and no frame follows it.
  EXPECT_EQ(backend.screen.presents.size(), 3u);
}

TEST_F(InputRulesTest, EmptyPlayListShowsTheMessageAndWaitsForInput) {
  // The only picture is added with its flag off, so nothing is left to play.
  AddPicture("a.bmp", 16, 8, 0xFF000000u, false);
  MessageRecorder messages;
  int32_t waits = 0;
  backend.pump.on_process = [&](ShowInput& in) {
    // The fourth pass presses a button, which ends the wait.
    if (++waits == 4) in.MouseDown();
  };
  TKVfmScrSvr w(project, backend);
  w.ShowModal();
  ASSERT_EQ(messages.texts.size(), 1u);
  // The message goes through ShowError exactly once, and no frame is ever presented.
  EXPECT_EQ(messages.texts[0], "error: Unable to run screensaver.\r\nPlease configure!");
  EXPECT_TRUE(backend.screen.presents.empty());
  EXPECT_TRUE(backend.screen.cursor_visible);
}

}  // namespace
}  // namespace kv::test
