#pragma once

// The actions that a designed window's controls trigger, keyed by control name.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

struct TAction {
  uint8_t Kind = 0;
  std::string Param1;
  std::string Param2;
  std::string Param3;
};

// Action kinds.
inline constexpr uint8_t kActionOpenUrl = 0;
inline constexpr uint8_t kActionShowWindow = 1;
inline constexpr uint8_t kActionNextPicture = 2;
inline constexpr uint8_t kActionPreviousPicture = 3;
inline constexpr uint8_t kActionPreviewSelected = 4;
inline constexpr uint8_t kActionOpenSetting = 5;
inline constexpr uint8_t kActionCloseWindow = 6;
inline constexpr uint8_t kActionSetWallpaper = 9;

class TActionList {
 public:
  // Fills the (empty) list from an action text; throws kv::Error on a count
  // or kind that is not a decimal integer, or too few lines.
  void LoadFromText(std::string_view text);
  // The first action whose key equals `key` without regard to case.
  const TAction* FindAction(std::string_view key) const;
  const std::vector<std::pair<std::string, TAction>>& Items() const { return items_; }

 private:
  std::vector<std::pair<std::string, TAction>> items_;
};

}  // namespace kv
