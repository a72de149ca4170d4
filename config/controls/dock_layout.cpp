/*
 * Maps alignment names to DockAlign and docks items by shrinking a free area, one pass per
 * alignment kind in a fixed order, so each kind gets only what earlier kinds left.
 */
#include "config/controls/dock_layout.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace kv {

std::optional<DockAlign> DockAlignFromIdentifier(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, DockAlign>, 6> kNames{{
      {"alNone", DockAlign::None},
      {"alTop", DockAlign::Top},
      {"alBottom", DockAlign::Bottom},
      {"alLeft", DockAlign::Left},
      {"alRight", DockAlign::Right},
      {"alClient", DockAlign::Client},
  }};
  for (const auto& [text, align] : kNames) {
    if (SameText(text, name)) return align;
  }
  return std::nullopt;
}

void DockItems(const DockRect& client, std::vector<DockItem>& items) {
  // These are the edges of the still-free area; each docked item moves one edge inward.
  int32_t left = client.left;
  int32_t top = client.top;
  int32_t right = client.left + client.width;
  int32_t bottom = client.top + client.height;
  // Clamped, so edges that have crossed give 0 rather than negative sizes.
  auto remaining_width = [&] { return std::max(0, right - left); };
  auto remaining_height = [&] { return std::max(0, bottom - top); };
  // For a 100x100 client with a top item of height 20 and a left item of width 30, the top gets
  // (0,0,100,20) and the left gets (0,20,30,80).
  for (DockAlign pass : {DockAlign::Top, DockAlign::Bottom, DockAlign::Left, DockAlign::Right, DockAlign::Client}) {
    for (auto& item : items) {
      if (item.align != pass) continue;
      DockRect& r = item.bounds;
      switch (pass) {
        case DockAlign::Top:
          r = {left, top, remaining_width(), std::max(0, r.height)};
          top += r.height;
          break;
        case DockAlign::Bottom:
          r = {left, bottom - std::max(0, r.height), remaining_width(), std::max(0, r.height)};
          bottom -= r.height;
          break;
        case DockAlign::Left:
          r = {left, top, std::max(0, r.width), remaining_height()};
          left += r.width;
          break;
        case DockAlign::Right:
          r = {right - std::max(0, r.width), top, std::max(0, r.width), remaining_height()};
          right -= r.width;
          break;
        // Not subtracted, so several client items all get the same leftover rectangle.
        case DockAlign::Client:
          r = {left, top, remaining_width(), remaining_height()};
          break;
        case DockAlign::None:
          break;
      }
    }
  }
}

}  // namespace kv
