/*
 * Parses an action text into key and action pairs, kept in load order, and looks actions up by key
 * without regard to case. The text starts with the action count, followed by five lines per
 * action: the key, the kind and three parameters.
 */
#include "config/action_list.h"

#include "base/error.h"
#include "base/text.h"

namespace kv {

void TActionList::LoadFromText(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) return;
  const auto count = ParseInt32AfterBlanks(lines[0]);
  if (!count) throw Error("Invalid action count \"" + lines[0] + "\"");
  if (*count <= 0) return;
  // Each action needs five lines after the count line, so a count of 3 needs at least 16 lines;
  // with 15, (15 - 1) / 5 = 2 < 3 and this throws. Lines beyond the announced actions are ignored.
  if ((lines.size() - 1) / 5 < static_cast<size_t>(*count)) {
    throw Error("Action list cut short: " + std::to_string(*count) + " actions announced, " +
                std::to_string((lines.size() - 1) / 5) + " present");
  }
  items_.reserve(items_.size() + static_cast<size_t>(*count));
  for (size_t i = 0; i < static_cast<size_t>(*count); ++i) {
    const size_t at = 5 * i + 1;
    const auto kind = ParseInt32AfterBlanks(lines[at + 1]);
    if (!kind) throw Error("Invalid action kind \"" + lines[at + 1] + "\" of action " + lines[at]);
    TAction action;
    // Only the low byte of the kind is kept: 257 becomes 1 and -1 becomes 255.
    action.Kind = static_cast<uint8_t>(static_cast<uint32_t>(*kind) & 0xFFu);
    action.Param1 = lines[at + 2];
    action.Param2 = lines[at + 3];
    action.Param3 = lines[at + 4];
    items_.emplace_back(lines[at], std::move(action));
  }
}

// With duplicate keys the earlier one wins. The returned pointer points into items_, so a later
// load that grows the vector can invalidate it.
const TAction* TActionList::FindAction(std::string_view key) const {
  for (const auto& [name, action] : items_) {
    if (SameText(name, key)) return &action;
  }
  return nullptr;
}

}  // namespace kv
