#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/message_box.h"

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

// Sends stderr to /dev/null while it lives: sound libraries (ALSA's above all)
// print their own complaints when no device can be opened.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Drivers that make no sound; used only when named.
bool IsSilentDriver(const std::string& name) { return name == "dummy" || name == "disk"; }

}  // namespace

bool SdlAudio::Open() {
  if (open_) return true;
  if (failed_) return false;
  {
    const QuietStderr quiet;
    open_ = OpenAnyDriver();
  }
  failed_ = !open_;
  if (failed_) WriteToStderr("No sound device: sound is off");
  return open_;
}

bool SdlAudio::OpenAnyDriver() {
  std::string first;
  if (OpenMixer(nullptr, first)) return true;
  // SDL takes the first driver that starts (ALSA's library loads without a
  // sound card, say), not the first that can open a device. Unless the user
  // named one, the other output drivers get their turn.
  const char* named = SDL_getenv("SDL_AUDIODRIVER");
  if (named != nullptr && *named != 0) return false;
  bool opened = false;
  for (const std::string& driver : FallbackDrivers()) {
    std::string started;
    opened = driver != first && OpenMixer(driver.c_str(), started);
    if (opened) break;
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return opened;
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
