/*
 * Tests the show window's music over the fake backend. Each test sets the project's music options,
 * builds the window with Show(), then drives track ends through MusicNotify and checks the paths
 * the fake music device opened and whether its notify flag is set again. Bare track names get the
 * "/ws/" workspace prefix, while names with a folder are kept as given.
 */
#include <gtest/gtest.h>

#include "tests/saver/show_fixture.h"

namespace kv::test {
namespace {

class MusicTest : public ShowTest {
 protected:
  // One picture gives the show a slide to run; music is switched on here, so a test that wants it
  // off must clear it after SetUp.
  void SetUp() override {
    ShowTest::SetUp();
    AddPicture("a.bmp");
    project.Setting.Music = true;
  }
  // Ends the current track `count` times.
  void EndTracks(TKVfmScrSvr& w, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      // Moving the position to the track's length makes the fake device report a finished track,
      // so MusicNotify treats the notification as a natural end and moves on.
      backend.music.position = backend.music.length;
      w.MusicNotify();
    }
  }
};

TEST_F(MusicTest, PlaylistOrderWrapsAndBareNamesComeFromTheWorkspace) {
  // The empty entry between ";;" is dropped, and mode 1 plays in list order: three ends open one,
  // two, three, then wrap back to one.
  project.Setting.MusicFile = "one.mid;;/m/two.ogg;three.wav";
  project.Setting.MusicMode = 1;
  TKVfmScrSvr& w = Show();
  EndTracks(w, 3);
  EXPECT_EQ(backend.music.Opened(),
            (std::vector<std::string>{"/ws/one.mid", "/m/two.ogg", "/ws/three.wav", "/ws/one.mid"}));
  EXPECT_TRUE(backend.music.notify);
}

TEST_F(MusicTest, TrackNamedInAnotherLetterCaseIsFound) {
  project.Setting.MusicFile = "Song.MID;Other.Ogg";
  project.Setting.MusicMode = 1;
  // The fake file system maps each named path to the real file in another letter case, and the
  // cased path is the one that gets opened.
  backend.files.cased = {{"/ws/Song.MID", "/ws/song.mid"}, {"/ws/Other.Ogg", "/ws/other.ogg"}};
  TKVfmScrSvr& w = Show();
  EndTracks(w, 1);
  EXPECT_EQ(backend.music.Opened(), (std::vector<std::string>{"/ws/song.mid", "/ws/other.ogg"}));
}

TEST_F(MusicTest, InterruptedCommandChangesNothing) {
  project.Setting.MusicFile = "one.mid;two.mid";
  project.Setting.MusicMode = 1;
  TKVfmScrSvr& w = Show();
  // The notification is cleared and the position is short of the length, so this is not a track
  // end: no second track is opened, yet notification must be armed again.
  backend.music.notify = false;
  backend.music.position = 10;
  w.MusicNotify();
  EXPECT_EQ(backend.music.Opened().size(), 1u);
  EXPECT_TRUE(backend.music.notify);
}

TEST_F(MusicTest, RandomOrderAlternatesTwoAndRepeatsOne) {
  project.Setting.MusicFile = "x.mid;y.mid";
  // Mode 0 is the random order: with two tracks every change must switch, and with one track it
  // repeats, so the start plus two ends opens solo.mid three times.
  project.Setting.MusicMode = 0;
  TKVfmScrSvr& w = Show();
  EndTracks(w, 6);
  const auto opened = backend.music.Opened();
  for (size_t i = 1; i < opened.size(); ++i) EXPECT_NE(opened[i], opened[i - 1]);

  // Clearing the log makes Opened() count only the second window's tracks.
  backend.music.log.clear();
  project.Setting.MusicFile = "solo.mid";
  TKVfmScrSvr& single = Show();
  EndTracks(single, 2);
  EXPECT_EQ(backend.music.Opened(), (std::vector<std::string>(3, "/ws/solo.mid")));
}

TEST_F(MusicTest, FailedStartLeavesTheShowWithoutMusicAndOffPlaysNothing) {
  MessageRecorder messages;
  project.Setting.MusicFile = "bad.mid";
  backend.music.unopenable = {"/ws/bad.mid"};
  Show();
  // When the first track cannot be opened at start, the show runs without music and shows no
  // message.
  EXPECT_TRUE(messages.texts.empty());

  backend.music.log.clear();
  project.Setting.Music = false;
  project.Setting.MusicFile = "good.mid";
  Show();
  EXPECT_TRUE(backend.music.Opened().empty());
}

TEST_F(MusicTest, FailureOpeningALaterTrackIsReportedAndTheShowGoesOn) {
  MessageRecorder messages;
  project.Setting.MusicFile = "one.mid;two.mid";
  project.Setting.MusicMode = 1;
  // The second track fails only when the first ends; this gives exactly one error message, and
  // notification stays armed so the show goes on.
  backend.music.unopenable = {"/ws/two.mid"};
  TKVfmScrSvr& w = Show();
  EndTracks(w, 1);
  EXPECT_EQ(messages.texts, std::vector<std::string>{"error: cannot open /ws/two.mid"});
  EXPECT_TRUE(backend.music.notify);
}

}  // namespace
}  // namespace kv::test
