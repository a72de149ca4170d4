#pragma once

// The settings dialog as data: what its controls show, how they are filled
// from the preferences and how OK saves them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "project/preferences.h"

namespace kv {

inline constexpr std::array<const char*, 3> kImageQualityItems = {"Highest (Slower)", "Normal ",
                                                                  "Low (Faster)"};
inline constexpr std::array<const char*, 3> kImageSizeItems = {"Original Size", "Stretch-Full",
                                                               "Stretch-Proportional"};
inline constexpr std::array<const char*, 4> kShowImageModeItems = {
    "All images - Random", "All images - Sequential", "User's favorite (checked images) - Random",
    "Single - Selected Image"};
inline constexpr int32_t kDurationMin = 10;
inline constexpr int32_t kDurationMax = 999;
inline constexpr int32_t kSpeedPositionMax = 20;
// Where "Reset" puts the speed (the value 100).
inline constexpr int32_t kResetSpeedPosition = 10;

struct SettingsDialogState {
  bool okEnabled = false;
  int32_t imageSizeItem = -1;  // -1: no item selected
  int32_t imageModeItem = -1;
  int32_t imageQualityItem = -1;
  int32_t speedPosition = kResetSpeedPosition;
  bool sound = false;
  bool music = false;
  bool transition = false;
  bool directX = false;
  std::string durationText;
};

// The controls filled from the preferences: a value outside a list selects
// no item, the speed and the duration's up-down keep their ranges.
SettingsDialogState FillSettingsDialog(const ReadPreferencesResult& preferences);

// The nine values OK writes; no value (after "'<text>' is not a valid
// integer value" was shown) when the duration text is not an integer.
std::optional<UserPreferences> SettingsFromDialog(const SettingsDialogState& state);

}  // namespace kv
