#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "base/error.h"
#include "platform/audio/sdl_music_device.h"
#include "platform/audio/sdl_sound_device.h"
#include "tests/audio/audio_test_support.h"
#include "tests/package/pack_fixture.h"
#include "tests/platform/qt_test_app.h"

namespace kv {
namespace {

using test::NotifyCounter;
using test::PumpUntilNotified;
using test::WriteTone;
using testing::ScopedEnv;

TEST(MixVolumeFromCentibels, FollowsTheDecibelScale) {
  const std::pair<int, int> cases[] = {{0, 128}, {-800, 51}, {-600, 64}, {-2000, 13}, {-10000, 0}, {500, 128}};
  for (const auto& [level, volume] : cases) EXPECT_EQ(MixVolumeFromCentibels(level), volume) << level;
}

// Without a named driver, one that cannot open a device (here: ALSA without a
// sound card) gives way to the next; a driver the user named is kept.
TEST(SdlAudio, TriesTheOtherDriversUnlessOneWasNamed) {
  {
    const ScopedEnv driver("SDL_AUDIODRIVER", std::nullopt);
    SdlAudio audio({"dummy"});
    EXPECT_TRUE(audio.Open());
  }
  {
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", ::testing::TempDir() + "no/such/folder/audio.raw");
    SdlAudio audio({"dummy"});
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.Open());  // remembered, not retried
  }
}

// ALSA asked for a device that does not exist complains on stderr; the
// runtime keeps that off and says once that sound is off.
TEST(SdlAudio, ANoDeviceFailureIsOneLineOnStderr) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  const ScopedEnv device("AUDIODEV", "kv_no_such_device");
  SdlAudio audio(std::vector<std::string>{});
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(audio.Open());
  EXPECT_FALSE(audio.Open());
  std::fputs("after\n", stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "No sound device: sound is off\nafter\n");
}

// SDL's dummy driver (set by the test's environment) plays in real time
// without a sound card.
TEST(SdlSoundDevice, EightChannelsLoadPlayAndStop) {
  SdlAudio audio;
  SdlSoundDevice device(audio);
  for (int32_t slot = 0; slot < 8; ++slot) ASSERT_TRUE(device.OpenChannel(slot)) << slot;
  EXPECT_FALSE(device.OpenChannel(8));
  const std::string tone = WriteTone("slot_tone.wav", 1.0);
  device.LoadChannel(3, tone);
  EXPECT_THROW(device.LoadChannel(4, ::testing::TempDir() + "missing.wav"), Error);
  device.PlayChannel(3, true, -800);
  EXPECT_TRUE(device.IsChannelPlaying(3));
  EXPECT_FALSE(device.IsChannelPlaying(4));
  device.StopChannel(3);
  EXPECT_FALSE(device.IsChannelPlaying(3));
  device.PlayWave(tone, false);
  device.StopWave();
}

// A repeat asked for while the sound still plays does not start it again: a
// sound repeated on every pass plays through instead of stuttering.
TEST(SdlSoundDevice, PlayingAgainWhilePlayingGoesOn) {
  SdlAudio audio;
  SdlSoundDevice device(audio);
  ASSERT_TRUE(device.OpenChannel(0));
  device.LoadChannel(0, WriteTone("repeat_tone.wav", 1.0));
  device.PlayChannel(0, false, -800);
  SDL_Delay(500);
  device.PlayChannel(0, false, -800);  // a restart would play until 1.5 s
  SDL_Delay(800);
  EXPECT_FALSE(device.IsChannelPlaying(0));
  device.PlayChannel(0, false, -800);  // ended: starts again
  EXPECT_TRUE(device.IsChannelPlaying(0));
  device.PlayChannel(0, true, -800);  // now to loop: starts again, looping
  SDL_Delay(1300);
  EXPECT_TRUE(device.IsChannelPlaying(0));
  device.StopChannel(0);
}

// Sounds and music named by a payload open only as regular files: a FIFO
// fails at once instead of blocking the show in its open.
TEST(SdlDevices, FifosAreRefusedWithoutBlocking) {
  test::TestApp();
  const std::string fifo = ::testing::TempDir() + "kv_sound_fifo_" + std::to_string(::getpid()) + ".wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SdlAudio audio;
  SdlSoundDevice sound(audio);
  ASSERT_TRUE(sound.OpenChannel(0));
  try {
    sound.LoadChannel(0, fifo);
    ADD_FAILURE() << "a FIFO loaded as a sound";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
  sound.PlayWave(fifo, false);  // silently nothing
  sound.LoadChannel(0, WriteTone("after_fifo.wav", 0.1));
  SdlMusicDevice music(audio, [] {});
  EXPECT_THROW(music.Open(fifo), Error);
  ::unlink(fifo.c_str());
}

TEST(SdlMusicDevice, TheEndOfATrackNotifiesOnTheMainThread) {
  test::TestApp();
  SdlAudio audio;
  NotifyCounter input;
  SdlMusicDevice music(audio, input.Hook());
  EXPECT_THROW(music.Open(::testing::TempDir() + "missing.ogg"), Error);
  music.Open(WriteTone("short_track.wav", 0.3));
  EXPECT_GT(music.Length(), 250);
  music.SetNotify(true);
  music.Play();
  EXPECT_LT(music.Position(), music.Length());
  PumpUntilNotified(input, 5000);
  ASSERT_EQ(input.notifies, 1);
  EXPECT_EQ(input.offMainThread, 0);
  EXPECT_GE(music.Position(), music.Length());

  // Stopping a track that plays is an interrupted command: one notify, and
  // the position stays short of the length.
  music.Close();
  music.Open(WriteTone("long_track.wav", 5.0));
  music.SetNotify(true);
  music.Play();
  music.Stop();
  QCoreApplication::processEvents();
  EXPECT_EQ(input.notifies, 2);
  EXPECT_LT(music.Position(), music.Length());
}

}  // namespace
}  // namespace kv
