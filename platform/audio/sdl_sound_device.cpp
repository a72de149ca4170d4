/*
 * Plays scene sounds in eight slots, slot i on mixing channel i, and one wave on a channel of its
 * own. A slot must be opened, which opens the shared device, before it loads. The wave player
 * keeps the last chunk by path and stays silent on any failure.
 */
#include "platform/audio/sdl_sound_device.h"

#include <SDL_mixer.h>

#include "base/error.h"
#include "platform/audio/sdl_audio.h"
#include "platform/audio/sdl_file_source.h"

namespace kv {

SdlSoundDevice::SdlSoundDevice(SdlAudio& audio) : audio_(audio) {}

SdlSoundDevice::~SdlSoundDevice() {
  for (int32_t slot = 7; slot >= 0; --slot) CloseChannel(slot);
  FreeChunk(wave_, SdlAudio::kWaveChannel);
}

void SdlSoundDevice::FreeChunk(Mix_Chunk*& chunk, int channel) {
  if (chunk == nullptr) return;
  if (audio_.IsOpen()) Mix_HaltChannel(channel);
  Mix_FreeChunk(chunk);
  chunk = nullptr;
}

bool SdlSoundDevice::OpenChannel(int32_t slot) {
  if (!ValidSlot(slot) || !audio_.Open()) return false;
  open_[slot] = true;
  return true;
}

void SdlSoundDevice::CloseChannel(int32_t slot) {
  if (!ValidSlot(slot) || !open_[slot]) return;
  FreeChunk(chunks_[slot], slot);
  open_[slot] = false;
}

void SdlSoundDevice::LoadChannel(int32_t slot, const std::string& path) {
  if (!ValidSlot(slot) || !open_[slot]) throw Error("No DXSound");
  SDL_RWops* source = OpenSdlFileSource(path);
  if (source == nullptr) throw Error(SDL_GetError());
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
  if (chunk == nullptr) throw Error(Mix_GetError());
  // The old chunk is freed only after the new one loads, so a failed load leaves the slot's sound
  // in place.
  FreeChunk(chunks_[slot], slot);
  chunks_[slot] = chunk;
}

void SdlSoundDevice::PlayChannel(int32_t slot, bool loop, int32_t volume) {
  if (!ValidSlot(slot) || !open_[slot] || chunks_[slot] == nullptr) return;
  // Volume changes even when the sound goes on playing; -800 gives 51 of 128.
  Mix_Volume(slot, MixVolumeFromCentibels(volume));
  // Like a sound buffer, a channel that still plays goes on where it is; only
  // a sound playing once that is now to loop starts again.
  if (Mix_Playing(slot) != 0 && (looping_[slot] || !loop)) return;
  Mix_PlayChannel(slot, chunks_[slot], loop ? -1 : 0);
  // Playing once and then asked to loop restarts; looping and then asked to play once keeps
  // looping.
  looping_[slot] = loop;
}

void SdlSoundDevice::StopChannel(int32_t slot) {
  if (ValidSlot(slot) && open_[slot]) Mix_HaltChannel(slot);
}

bool SdlSoundDevice::IsChannelPlaying(int32_t slot) const {
  return ValidSlot(slot) && open_[slot] && Mix_Playing(slot) != 0;
}

void SdlSoundDevice::PlayWave(const std::string& path, bool loop) {
  if (!audio_.Open()) return;
  // Reloads only for a new path or after a failed load; the same path replays the kept chunk from
  // its start.
  if (wave_ == nullptr || path != wavePath_) {
    FreeChunk(wave_, SdlAudio::kWaveChannel);
    wavePath_.clear();
    SDL_RWops* source = OpenSdlFileSource(path);
    if (source == nullptr) return;
    wave_ = Mix_LoadWAV_RW(source, 1);
    if (wave_ == nullptr) return;
    wavePath_ = path;
  }
  Mix_Volume(SdlAudio::kWaveChannel, MIX_MAX_VOLUME);
  Mix_PlayChannel(SdlAudio::kWaveChannel, wave_, loop ? -1 : 0);
}

void SdlSoundDevice::StopWave() {
  if (audio_.IsOpen()) Mix_HaltChannel(SdlAudio::kWaveChannel);
}

}  // namespace kv
