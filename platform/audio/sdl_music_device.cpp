/*
 * Plays one music track through SDL_mixer and turns the mixer's end-of-track callback into a
 * main-thread Qt event. Open loads a track and bumps a generation counter. The callback posts that
 * generation with whether the track played out. customEvent drops stale generations, records a
 * played-out end and fires trackEnded once per SetNotify(true). Position and Length fall back to
 * SDL ticks when the decoder cannot tell.
 */
#include "platform/audio/sdl_music_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "platform/audio/sdl_audio.h"
#include "platform/audio/sdl_file_source.h"

namespace kv {
namespace {

const QEvent::Type kMusicFinished = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries which track ended (its generation) and whether it played out.
class MusicFinishedEvent final : public QEvent {
 public:
  MusicFinishedEvent(uint32_t generation, bool playedOut)
      : QEvent(kMusicFinished), generation(generation), playedOut(playedOut) {}
  uint32_t generation;
  bool playedOut;
};

// The music hook takes no context argument, so it finds the device here; atomic because the audio
// thread reads it.
std::atomic<SdlMusicDevice*> g_device{nullptr};

// The type the extension names, for the formats whose data is not reliably
// recognised by content (MP3 without a tag, tracker modules); the rest are
// recognised by their data.
Mix_MusicType MusicTypeOf(const std::string& path) {
  // The extension is compared upper-cased, so "song.Mp3" matches MP3; with no dot the result is
  // MUS_NONE and SDL_mixer detects the type by content.
  const std::string name = NamePart(path);
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : UpperCase(name.substr(dot + 1));
  if (ext == "MP3" || ext == "MPG" || ext == "MPEG" || ext == "MAD") return MUS_MP3;
  if (ext == "MID" || ext == "MIDI" || ext == "KAR") return MUS_MID;
  for (const char* mod : {"669", "AMF", "AMS", "DBM", "DSM", "FAR", "IT",  "MED", "MDL", "MOD", "MOL",
                          "MTM", "NST", "OKT", "PTM", "S3M", "STM", "ULT", "UMX", "WOW", "XM"}) {
    if (ext == mod) return MUS_MOD;
  }
  return MUS_NONE;
}

}  // namespace

SdlMusicDevice::SdlMusicDevice(SdlAudio& audio, std::function<void()> trackEnded)
    : audio_(audio), trackEnded_(std::move(trackEnded)) {
  g_device = this;
}

SdlMusicDevice::~SdlMusicDevice() {
  Close();
  if (audio_.IsOpen()) Mix_HookMusicFinished(nullptr);
  g_device = nullptr;
}

void SdlMusicDevice::OnMusicFinished() {
  // Audio thread (or inside Mix_HaltMusic): no SDL_mixer calls here.
  SdlMusicDevice* device = g_device.load();
  if (device == nullptr) return;
  // The generation and halting_ are read when the callback runs; halting_ is true only inside
  // Stop's Mix_HaltMusic, so a halted track reports not played out.
  QCoreApplication::postEvent(device, new MusicFinishedEvent(device->generation_.load(), !device->halting_.load()));
}

void SdlMusicDevice::Open(const std::string& path) {
  Close();
  if (!audio_.Open()) throw Error("No audio device");
  Mix_HookMusicFinished(&SdlMusicDevice::OnMusicFinished);
  SDL_RWops* source = OpenSdlFileSource(path);
  if (source == nullptr) throw Error(SDL_GetError());
  // The final 1 hands ownership of the stream to SDL_mixer.
  Mix_Music* music = Mix_LoadMUSType_RW(source, MusicTypeOf(path), 1);
  if (music == nullptr) throw Error(Mix_GetError());
  music_ = music;
  // A new generation makes any event still queued from the previous track, such as the one Close's
  // halt posted, stale.
  ++generation_;
  const double seconds = Mix_MusicDuration(music_);
  // A non-positive duration means the decoder cannot tell; 183.4 s gives 183400 ms, unknown gives
  // -1.
  length_ = seconds > 0 ? static_cast<int64_t>(seconds * 1000.0) : -1;
  ended_ = false;
}

void SdlMusicDevice::Play() {
  if (music_ == nullptr) throw Error("No music open");
  if (Mix_PlayMusic(music_, 0) != 0) throw Error(Mix_GetError());
  playStart_ = SDL_GetTicks64();
  playing_ = true;
  ended_ = false;
}

void SdlMusicDevice::Stop() {
  if (!playing_) return;
  halting_ = true;
  Mix_HaltMusic();
  halting_ = false;
  playing_ = false;
}

void SdlMusicDevice::Close() {
  Stop();
  if (music_ != nullptr) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  length_ = -1;
  ended_ = false;
}

int64_t SdlMusicDevice::Length() const {
  if (length_ >= 0) return length_;
  // Unknown length: the track is as long as it has played once it has ended.
  if (ended_) return endPosition_;
  return std::numeric_limits<int64_t>::max();
}

int64_t SdlMusicDevice::Position() const {
  if (music_ == nullptr) return 0;
  if (ended_) return endPosition_;
  const double seconds = Mix_GetMusicPosition(music_);
  // Negative when the decoder has no position; then the ticks since Play stand in, or 0 once
  // stopped.
  if (seconds >= 0) {
    const auto ms = static_cast<int64_t>(seconds * 1000.0);
    // A track still playing has not reached its end.
    return length_ >= 0 ? std::min(ms, length_ - 1) : ms;
  }
  return playing_ ? static_cast<int64_t>(SDL_GetTicks64()) - playStart_ : 0;
}

void SdlMusicDevice::SetNotify(bool notify) { notify_ = notify; }

void SdlMusicDevice::customEvent(QEvent* event) {
  if (event->type() != kMusicFinished) return;
  const auto* finished = static_cast<MusicFinishedEvent*>(event);
  // Drops events from tracks closed or reopened since the callback ran.
  if (finished->generation != generation_.load()) return;
  if (finished->playedOut) {
    ended_ = true;
    playing_ = false;
    // With no known length, the ticks since Play become the end position, which Length then
    // reports.
    endPosition_ = length_ >= 0 ? length_ : static_cast<int64_t>(SDL_GetTicks64()) - playStart_;
  }
  // Reached for halts of the current track as well as played-out ends.
  if (!notify_) return;
  // Cleared before the call, so one request gives one notification unless the callback asks again.
  notify_ = false;
  trackEnded_();
}

}  // namespace kv
