// Background music in the compressed and synthesised formats: the track
// opens, plays and reports its end like a WAV one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio/sdl_audio.h"
#include "platform/audio/sdl_music_device.h"
#include "tests/audio/audio_test_support.h"
#include "tests/platform/qt_test_app.h"

namespace kv {
namespace {

using test::NotifyCounter;
using test::PumpUntilNotified;

// A 0.3 s Ogg Vorbis tone, encoded by sox.
std::string WriteOggTone() {
  const std::string path = testing::TempDir() + "tone.ogg";
  const std::string command = "sox -n -r 22050 -c 1 '" + path + "' synth 0.3 sine 440 2>/dev/null";
  return std::system(command.c_str()) == 0 ? path : std::string();
}

// A standard MIDI file of one half-second note.
std::string WriteMidiNote() {
  const std::string path = testing::TempDir() + "note.mid";
  const unsigned char file[] = {'M', 'T',  'h',  'd', 0, 0,  0, 6,
                                0,   0,    0,    1,   0, 96,         // format 0, 96 ticks/beat
                                'M', 'T',  'r',  'k', 0, 0,  0, 15,  //
                                0,   0xC0, 0,                        // piano
                                0,   0x90, 60,   100,                // note on
                                96,  0x80, 60,   64,                 // off after a beat
                                0,   0xFF, 0x2F, 0};                 // end of track
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof file);
  return path;
}

int PlayToTheEnd(SdlMusicDevice& music, NotifyCounter& input, const std::string& path) {
  input.notifies = 0;
  music.Open(path);
  music.SetNotify(true);
  music.Play();
  PumpUntilNotified(input, 15000);
  music.Close();
  return input.notifies;
}

TEST(SdlMusicDevice, OggAndMidiTracksPlayToTheirEnd) {
  test::TestApp();
  SdlAudio audio;
  NotifyCounter input;
  SdlMusicDevice music(audio, input.Hook());

  const std::string ogg = WriteOggTone();
  ASSERT_FALSE(ogg.empty()) << "sox could not write an Ogg file";
  music.Open(ogg);
  EXPECT_NEAR(static_cast<double>(music.Length()), 300.0, 20.0);
  music.Close();
  EXPECT_EQ(PlayToTheEnd(music, input, ogg), 1);
  EXPECT_EQ(PlayToTheEnd(music, input, WriteMidiNote()), 1);
}

}  // namespace
}  // namespace kv
