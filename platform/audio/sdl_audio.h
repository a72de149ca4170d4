#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

// The one SDL audio device that scene sounds and music share (SDL's audio
// subsystem only, through SDL_mixer). Opened on first use: on the driver SDL
// picks ($SDL_AUDIODRIVER when set) and, when that driver cannot open a
// device and none was named, on each other output driver in turn. A failure
// is remembered, so later calls do not retry the device on every frame. The
// sound libraries' own complaints are kept off stderr; a failure writes the
// one line "No sound device: sound is off".
class SdlAudio {
 public:
  SdlAudio() = default;
  // `fallbacks`: the drivers tried after SDL's own pick (default: every
  // driver SDL has, but the silent "dummy" and "disk").
  explicit SdlAudio(std::vector<std::string> fallbacks) : fallbacks_(std::move(fallbacks)) {}
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // True when the device is open (opening it now if needed).
  bool Open();
  bool IsOpen() const { return open_; }

  // Mixing channels: eight for the scene-sound slots, one for the wave player.
  static constexpr int kSlotChannels = 8;
  static constexpr int kWaveChannel = 8;

 private:
  bool OpenAnyDriver();
  std::vector<std::string> FallbackDrivers() const;

  std::optional<std::vector<std::string>> fallbacks_;
  bool open_ = false;
  bool failed_ = false;
};

// SDL_mixer's channel volume (0..128) for a level in hundredths of a decibel
// (0 = full scale, -800 = -8 dB, rounded to nearest).
int MixVolumeFromCentibels(int hundredthsOfDecibel);

}  // namespace kv
