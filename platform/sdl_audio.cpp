#include "platform/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace kv {

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Opens the mixer on `driver` (nullptr: the one SDL picks). False, with the
// audio subsystem shut again, when it cannot. `started` names the driver
// that started, if one did.
bool OpenMixer(const char* driver, std::string& started) {
  if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* current = SDL_GetCurrentAudioDriver();
  started = current != nullptr ? current : "";
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MID);
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 2048, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE) == 0) {
    if (Mix_AllocateChannels(SdlAudio::kSlotChannels + 1) >= SdlAudio::kSlotChannels + 1) return true;
    Mix_CloseAudio();
  }
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// Drivers that make no sound; used only when named.
bool IsSilentDriver(const std::string& name) { return name == "dummy" || name == "disk"; }

}  // namespace

bool SdlAudio::Open() {
  if (open_) return true;
  if (failed_) return false;
  std::string first;
  if (OpenMixer(nullptr, first)) {
    open_ = true;
    return true;
  }
  // SDL takes the first driver that starts (ALSA's library loads without a
  // sound card, say), not the first that can open a device. Unless the user
  // named one, the other output drivers get their turn.
  const char* named = SDL_getenv("SDL_AUDIODRIVER");
  if (named == nullptr || *named == 0) {
    for (const std::string& driver : FallbackDrivers()) {
      std::string started;
      if (driver != first && OpenMixer(driver.c_str(), started)) open_ = true;
      if (open_) break;
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  failed_ = !open_;
  return open_;
}

std::vector<std::string> SdlAudio::FallbackDrivers() const {
  if (fallbacks_) return *fallbacks_;
  std::vector<std::string> drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string name = SDL_GetAudioDriver(i);
    if (!IsSilentDriver(name)) drivers.push_back(name);
  }
  return drivers;
}

int MixVolumeFromCentibels(int hundredthsOfDecibel) {
  const double gain = std::pow(10.0, hundredthsOfDecibel / 2000.0);
  return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace kv
