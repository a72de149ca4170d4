#pragma once

// Docking of aligned controls inside their parent's client area: top,
// bottom, left, right, then client controls, each kind in creation order.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kv {

enum class DockAlign { None, Top, Bottom, Left, Right, Client };

// alNone, alTop, alBottom, alLeft, alRight, alClient (without regard to case).
std::optional<DockAlign> DockAlignFromIdentifier(std::string_view name);

struct DockRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const DockRect&) const = default;
};

struct DockItem {
  DockAlign align = DockAlign::None;
  DockRect bounds;  // in: as designed; out: as docked
};

// Places the aligned items (in creation order) in `client`: a top item keeps
// its height and takes the full remaining width at the top of what is left,
// and so on; client items fill what is left. Unaligned items keep their
// bounds. Sizes never go below 0.
void DockItems(const DockRect& client, std::vector<DockItem>& items);

}  // namespace kv
