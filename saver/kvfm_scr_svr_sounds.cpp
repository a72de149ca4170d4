// Scene sounds and background music of the show window.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/random.h"
#include "base/text.h"
#include "saver/kvfm_scr_svr.h"
#include "saver/music_playlist.h"
#include "scene/project.h"

namespace kv {
namespace {

// Random(|a - b|) + min(a, b): at least the smaller and below the larger bound.
int64_t RandomRange(int32_t a, int32_t b) {
  // The difference is taken in 64 bits so that extreme bounds cannot overflow, then clamped to
  // int32. Example: bounds 10 and 4 give Random(6) + 4.
  const int64_t span = std::llabs(static_cast<int64_t>(a) - b);
  const int32_t n = span > INT32_MAX ? INT32_MAX : static_cast<int32_t>(span);
  return static_cast<int64_t>(Random(n)) + std::min(a, b);
}

// The first existing place of a scene sound: the stored name, the workspace,
// the shared folder's "sounds/", the program's own "sounds/".
std::optional<std::string> FindSound(const ShowFiles& files, const std::string& fileName) {
  if (auto found = files.Find(fileName)) return found;
  const std::string name = NamePart(fileName);
  // With no file-name part, only the stored name itself is tried.
  if (name.empty()) return std::nullopt;
  if (auto found = files.Find(files.WorkspaceFolder() + name)) return found;
  if (const std::optional<std::string> common = files.CommonFolder()) {
    if (auto found = files.Find(*common + "sounds/" + name)) return found;
  }
  return files.Find(files.ProgramFolder() + "sounds/" + name);
}

}  // namespace

void TKVfmScrSvr::LoadSceneSounds() {
  if (!scene_ || !sound_player_) return;
  Clock& clock = backend_.Ticks();
  const ShowFiles& files = backend_.Files();
  // Slot i serves scene record i, so the same index addresses the state, the record and the
  // player.
  scene_sound_count_ = scene_->SoundCount();
  for (int32_t i = 0; i < scene_sound_count_; ++i) {
    TSoundState& state = sound_states_[static_cast<size_t>(i)];
    const TSoundRecord& record = scene_->Sounds[static_cast<size_t>(i)];
    state = TSoundState{};
    // Every pause counts from load time, including the pause of a sound that fails to load.
    state.StartTick = clock.TickCount();
    const std::optional<std::string> path = FindSound(files, record.FileName);
    // A sound that cannot be found or added stays unloaded, and UpdateSceneSounds skips it.
    if (!path) continue;
    state.Loaded = true;
    try {
      sound_player_->AddSound(i, *path);
    } catch (...) {
      state.Loaded = false;
      continue;
    }
    // Mode 1 waits a random pause between the bounds; mode 2 waits MinInterval. A mode-0 sound has
    // no pause.
    if (record.PlayMode == 1) {
      state.NextPause = RandomRange(record.MinInterval, record.MaxInterval);
    } else if (record.PlayMode == 2) {
      state.NextPause = record.MinInterval;
    }
  }
}

void TKVfmScrSvr::UpdateSceneSounds() {
  if (!scene_ || !sound_player_) return;
  Clock& clock = backend_.Ticks();
  for (int32_t i = 0; i < scene_sound_count_; ++i) {
    TSoundState& state = sound_states_[static_cast<size_t>(i)];
    if (!state.Loaded) continue;
    const TSoundRecord& record = scene_->Sounds[static_cast<size_t>(i)];
    const int64_t elapsed = (clock.TickCount() - state.StartTick) / 1000;
    // Mode 0 starts looping once. Mode 1 plays once per random pause and draws a new pause each
    // time. Mode 2 plays every MinInterval seconds, counted in whole seconds (5 means once 5000 ms
    // have passed).
    switch (record.PlayMode) {
      case 0:
        if (state.Started) continue;
        state.Started = true;
        sound_player_->Play(i, true);
        break;
      case 1:
        if (elapsed < state.NextPause) continue;
        state.StartTick = clock.TickCount();
        state.NextPause = RandomRange(record.MinInterval, record.MaxInterval);
        sound_player_->Play(i, false);
        break;
      case 2:
        if (elapsed < record.MinInterval) continue;
        state.StartTick = clock.TickCount();
        sound_player_->Play(i, false);
        break;
      default:
        continue;
    }
    // Messages are handled after each sound is started, so the window keeps responding during slow
    // starts.
    ProcessMessages();
  }
}

void TKVfmScrSvr::StopSceneSounds() {
  // The states and count are reset even without a player, so no old slot stays marked as loaded.
  scene_sound_count_ = 0;
  sound_states_ = {};
  if (!sound_player_) return;
  sound_player_->StopAll();
  sound_player_->ClearSounds();
}

void TKVfmScrSvr::StopWaveSound() {
  try {
    backend_.Sound().StopWave();
  } catch (...) {
  }
}

void TKVfmScrSvr::NextTrack(int32_t& index) {
  kv::NextTrack(index, static_cast<int32_t>(music_files_.size()), project_.Setting.MusicMode);
}

void TKVfmScrSvr::StartMusic() {
  const TKVCSetting& s = project_.Setting;
  if (!s.Music || s.MusicFile.empty()) return;
  // The flag is set before the list is built, so it stays set even when no track can be played.
  music_started_ = true;
  try {
    music_files_ = BuildMusicFiles(s.MusicFile, backend_.Files().WorkspaceFolder());
    if (music_files_.empty()) return;
    // Starting from -1, NextTrack picks the first track that MusicMode gives.
    music_index_ = -1;
    NextTrack(music_index_);
    MusicDevice& music = backend_.Music();
    music.SetNotify(true);
    music.Open(MusicPath(music_index_));
    music.Play();
  } catch (...) {
    // The show runs without music.
  }
}

void TKVfmScrSvr::MediaPlayerNotify() {
  if (music_files_.empty()) return;
  MusicDevice& music = backend_.Music();
  // The destructor turns notification back on at every exit: the early return below, and any
  // exception from Close, Open or Play.
  struct RearmNotify {
    MusicDevice& device;
    ~RearmNotify() {
      try {
        device.SetNotify(true);
      } catch (...) {
      }
    }
  } rearm{music};
  // A notice that comes before the track's end changes nothing; only a finished track moves on.
  if (music.Position() < music.Length()) return;
  NextTrack(music_index_);
  music.Close();
  music.Open(MusicPath(music_index_));
  music.Play();
}

std::string TKVfmScrSvr::MusicPath(int32_t index) const {
  const std::string& name = music_files_[static_cast<size_t>(index)];
  // When no file matches in any letter case, the stored name is used as it is.
  return backend_.Files().Find(name).value_or(name);
}

}  // namespace kv
