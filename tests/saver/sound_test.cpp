/*
 * Tests sound effects at two levels. The first is TSoundEffect alone over a FakeSound, which works
 * through channels or, when opening a channel fails, through a single wave player. The second is
 * the show window's per-scene sound slots: a scene file is written with a background, a mask and
 * sound records, then loaded, and its slots are resolved to files, started and played again by
 * play mode as the fake clock moves. Every check reads the fake device's log strings.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "image/jpeg_codec.h"
#include "scene/area_mask.h"
#include "scene/project.h"
#include "scene/scene_writer.h"
#include "tests/saver/show_fixture.h"

namespace kv::test {
namespace {

TEST(SoundEffectTest, EightChannelsAtMinusEightDecibels) {
  FakeSound device;
  {
    TSoundEffect player(device);
    EXPECT_EQ(player.Mode(), TSoundEffect::kModeChannels);
    player.AddSound(2, "/s/c.wav");
    player.Play(2, true);
    // Slot 1 has no sound bound, so only slot 2's looping play reaches the log.
    player.Play(1, false);  // unbound: ignored
    EXPECT_EQ(device.Plays(), std::vector<std::string>{"play 2 loop -800"});
    device.log.clear();
  }
  // Leaving the scope destroys the player, and its last log entry closes channel 0, so channels
  // close from last to first.
  EXPECT_EQ(device.log.back(), "close 0");  // closed last to first
}

TEST(SoundEffectTest, FailedChannelFallsBackToTheWavePlayerForSlotZero) {
  FakeSound device;
  // A failing channel open puts the player into wave-player mode, where only slot 0 plays: slot
  // 1's Play adds nothing, and StopAll ends with stopping the wave.
  device.fail_open_at = 3;
  TSoundEffect player(device);
  EXPECT_EQ(player.Mode(), TSoundEffect::kModeWavePlayer);
  player.AddSound(0, "/s/a.wav");
  player.AddSound(1, "/s/b.wav");
  player.Play(0, true);
  player.Play(1, false);
  EXPECT_EQ(device.Plays(), std::vector<std::string>{"wave /s/a.wav loop"});
  player.StopAll();
  EXPECT_EQ(device.log.back(), "stopwave");
}

class SceneSoundTest : public ShowTest {
 protected:
  // Writes a small scene file and adds it to the list flagged "TRUE". The scene has 32x16
  // background and preview JPEGs, four default areas, a mask built from zero pixels, and the given
  // sound records in slots from 0 upward.
  std::string AddScene(const std::string& name, const std::vector<TSoundRecord>& sounds) {
    SceneFileData data;
    const Bitmap32 background(32, 16, 0xFF204060u);
    data.BackgroundJpeg = EncodeJpeg(background);
    data.PreviewJpeg = EncodeJpeg(Bitmap32(8, 4, 0xFF204060u));
    data.Areas.assign(4, TWaveParam{});
    data.MaskWords = EncodeAreaMask(Bitmap32(32, 16, 0));
    for (size_t i = 0; i < sounds.size(); ++i) data.Sounds[i] = sounds[i];
    const std::string path = (folder_ / name).string();
    WriteSceneFile(data, path);
    project.FileList.Names.push_back(path);
    project.FileList.Flags.push_back("TRUE");
    return path;
  }
  static TSoundRecord Sound(const std::string& file, int32_t mode, int32_t lo = 0, int32_t hi = 0) {
    TSoundRecord r;
    r.FileName = file;
    r.PlayMode = mode;
    r.MinInterval = lo;
    r.MaxInterval = hi;
    return r;
  }
  // Seconds (from the scene's load) at which slot `slot` was asked to play.
  std::vector<int32_t> PlayTimes(TKVfmScrSvr& w, const std::string& slotPrefix, int32_t seconds) {
    std::vector<int32_t> times;
    const uint32_t start = backend.clock.TickCount();
    for (int32_t ms = 0; ms <= seconds * 1000; ms += 250) {
      backend.clock.Set(start + static_cast<uint32_t>(ms));
      backend.sound.log.clear();
      w.UpdateSceneSounds();
      for (const auto& e : backend.sound.log)
        if (e.rfind(slotPrefix, 0) == 0) times.push_back(ms / 1000);
    }
    return times;
  }
};

TEST_F(SceneSoundTest, SlotsKeepTheirPlacesAndLoopingStartsOnce) {
  project.Setting.Sound = true;
  // Slot 0's Windows path resolves by its bare name to /ws/first.wav, slot 1 exists nowhere and
  // stays unloaded, and slot 2 is found in /prog/sounds/.
  backend.files.existing = {"/ws/first.wav", "/prog/sounds/third.wav"};
  AddScene("s.kvp", {Sound("C:\\auth\\first.wav", 0), Sound("missing.wav", 0), Sound("third.wav", 0)});
  TKVfmScrSvr& w = Show();
  ASSERT_NE(w.Scene(), nullptr);
  EXPECT_TRUE(w.SoundStates()[0].Loaded);
  EXPECT_FALSE(w.SoundStates()[1].Loaded);
  EXPECT_TRUE(w.SoundStates()[2].Loaded);
  EXPECT_EQ(backend.sound.Plays(), (std::vector<std::string>{"play 0 loop -800", "play 2 loop -800"}));
  const auto& log = backend.sound.log;
  EXPECT_NE(std::find(log.begin(), log.end(), "load 2 /prog/sounds/third.wav"), log.end());
  // Mode 0 loops once started at load, so twenty one-second passes add no further plays.
  backend.sound.log.clear();
  Passes(20, 1000);
  EXPECT_TRUE(backend.sound.Plays().empty());
}

TEST_F(SceneSoundTest, CommonFolderIsSearchedWhenThereIsOne) {
  project.Setting.Sound = true;
  // When the backend reports a common folder, its sounds subfolder is searched too.
  backend.files.common = "/common/";
  backend.files.existing = {"/common/sounds/bell.wav"};
  AddScene("s.kvp", {Sound("bell.wav", 0)});
  TKVfmScrSvr& w = Show();
  EXPECT_TRUE(w.SoundStates()[0].Loaded);
}

TEST_F(SceneSoundTest, PausesByPlayMode) {
  project.Setting.Sound = true;
  backend.files.existing = {"/ws/r.wav", "/ws/f.wav", "/ws/z.wav"};
  AddScene("s.kvp", {Sound("r.wav", 1, 5, 10), Sound("f.wav", 1, 7, 7), Sound("z.wav", 2, 0)});
  TKVfmScrSvr& w = Show();
  // Slot 1 uses mode 1 with equal bounds of 7, a fixed pause: within 22 seconds it plays at 7, 14
  // and 21, and not at load.
  const auto fixed = PlayTimes(w, "play 1", 22);
  EXPECT_EQ(fixed, (std::vector<int32_t>{7, 14, 21}));
}

TEST_F(SceneSoundTest, RandomPauseLiesBetweenTheBounds) {
  project.Setting.Sound = true;
  backend.files.existing = {"/ws/r.wav"};
  // The bounds are given reversed (10, 5), yet each gap stays between 5 and 9 seconds, plus one
  // second for the 250 ms grid; 60 seconds must yield at least six plays.
  AddScene("s.kvp", {Sound("r.wav", 1, 10, 5)});
  TKVfmScrSvr& w = Show();
  const auto times = PlayTimes(w, "play 0", 60);
  ASSERT_GE(times.size(), 6u);
  int32_t previous = 0;
  for (int32_t t : times) {
    EXPECT_GE(t - previous, 5);
    EXPECT_LE(t - previous, 9 + 1);  // checked on a 250 ms grid
    previous = t;
  }
}

TEST_F(SceneSoundTest, FixedPauseZeroPlaysOnEveryPass) {
  project.Setting.Sound = true;
  backend.files.existing = {"/ws/z.wav"};
  // Mode 2 with a zero pause plays on each of the four passes.
  AddScene("s.kvp", {Sound("z.wav", 2, 0)});
  Show();
  backend.sound.log.clear();
  Passes(4);
  EXPECT_EQ(backend.sound.Plays().size(), 4u);
}

TEST_F(SceneSoundTest, StillPictureStopsTheSoundsEvenWithSoundOff) {
  // The sound option is left off, yet moving from the scene to the picture must still log "stop
  // 7".
  backend.files.existing = {"/ws/a.wav"};
  AddScene("s.kvp", {Sound("a.wav", 0)});
  AddPicture("p.bmp");
  project.Setting.ShowImageMode = 1;
  project.Setting.Duration = 0;
  TKVfmScrSvr& w = Show();
  backend.sound.log.clear();
  Passes(1);
  ASSERT_TRUE(w.IsPicture());
  EXPECT_NE(std::find(backend.sound.log.begin(), backend.sound.log.end(), "stop 7"), backend.sound.log.end());
}

TEST_F(SceneSoundTest, WithoutChannelsOnlyTheFirstSoundPlaysThroughTheWavePlayer) {
  project.Setting.Sound = true;
  // The first channel open fails, so only slot 0's loop plays through the wave player, and the
  // later slots give nothing.
  backend.sound.fail_open_at = 0;
  backend.files.existing = {"/ws/a.wav", "/ws/b.wav", "/ws/c.wav"};
  AddScene("s.kvp", {Sound("a.wav", 0), Sound("b.wav", 0), Sound("c.wav", 2, 0)});
  Show();
  Passes(3);
  EXPECT_EQ(backend.sound.Plays(), std::vector<std::string>{"wave /ws/a.wav loop"});
}

TEST_F(SceneSoundTest, MissingOrBrokenSceneIsSkippedAndTheCurrentSlideStays) {
  AddScene("s.kvp", {});
  AddUnreadable("gone.kvp", false);
  AddUnreadable("broken.kvp");
  AddPicture("p.bmp");
  project.Setting.ShowImageMode = 1;
  project.Setting.Duration = 5;
  TKVfmScrSvr& w = Show();
  const uint32_t start = w.SlideStart();
  // Once the slide is due, the missing gone.kvp and the unreadable broken.kvp each use up one
  // pass. Meanwhile s.kvp stays shown with the same clock and its fitted background, and the third
  // pass reaches p.bmp.
  backend.clock.Set(start + 5000);
  w.IdleFrame();
  w.IdleFrame();
  EXPECT_EQ(Name(w.CurrentFile()), "s.kvp");
  EXPECT_FALSE(w.IsPicture());
  EXPECT_EQ(w.SlideStart(), start);
  ASSERT_NE(w.Scene(), nullptr);
  EXPECT_EQ(w.Scene()->Background.Width(), 1024);  // still the fitted scene
  w.IdleFrame();
  EXPECT_EQ(Name(w.CurrentFile()), "p.bmp");
}

}  // namespace
}  // namespace kv::test
