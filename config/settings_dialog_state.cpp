/*
 * Converts between stored preferences and the settings dialog's control state. FillSettingsDialog
 * maps the values to list items, a slider position and edit text, and SettingsFromDialog reads
 * them back, failing only on the duration text.
 */
#include "config/settings_dialog_state.h"

#include <algorithm>

#include "base/message_box.h"
#include "base/text.h"

namespace kv {
namespace {

int32_t ItemOrNone(int32_t value, size_t count) {
  // With four mode items, for example, ImageMode 4 selects no item (-1).
  return value >= 0 && value < static_cast<int32_t>(count) ? value : -1;
}

}  // namespace

SettingsDialogState FillSettingsDialog(const ReadPreferencesResult& preferences) {
  const UserPreferences& v = preferences.values;
  SettingsDialogState state;
  // OK is enabled only when the preferences result says apply.
  state.okEnabled = preferences.apply;
  state.imageSizeItem = ItemOrNone(v.ImageSize, kImageSizeItems.size());
  state.imageModeItem = ItemOrNone(v.ImageMode, kShowImageModeItems.size());
  state.imageQualityItem = ItemOrNone(v.DirectXQuality, kImageQualityItems.size());
  // A stored speed of 25 shows at position 20, and -3 shows at 0.
  state.speedPosition = std::clamp(v.Speed, 0, kSpeedPositionMax);
  state.sound = v.Sound;
  state.music = v.Music;
  state.transition = v.Transition;
  state.directX = v.DirectX;
  // The up-down holds its position within its range and the edit shows it.
  state.durationText = std::to_string(std::clamp(v.Duration, kDurationMin, kDurationMax));
  return state;
}

std::optional<UserPreferences> SettingsFromDialog(const SettingsDialogState& state) {
  // Only the duration is checked, and its value is not clamped here; list items still at -1 are
  // written as -1.
  const std::optional<int32_t> duration = ParseInt32AfterBlanks(state.durationText);
  if (!duration) {
    Messages().ShowError("'" + state.durationText + "' is not a valid integer value");
    return std::nullopt;
  }
  UserPreferences v;
  v.ImageSize = state.imageSizeItem;
  v.ImageMode = state.imageModeItem;
  v.Speed = state.speedPosition;
  v.Sound = state.sound;
  v.Music = state.music;
  v.Transition = state.transition;
  v.Duration = *duration;
  v.DirectX = state.directX;
  v.DirectXQuality = state.imageQualityItem;
  return v;
}

}  // namespace kv
