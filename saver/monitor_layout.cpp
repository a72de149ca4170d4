/*
 * Geometry for placing the show across monitors. It maps a stored setting to a monitor mode and
 * fits one frame inside a rectangle while keeping its shape. LayOutShow picks the canvas — the
 * primary monitor's size, or the bounding box of all monitors when spanning — and makes one view
 * per monitor, in monitor order. UncoveredHeads takes monitors given with a scale and returns the
 * display heads that no monitor's pixel rectangle holds, mapped back into that monitor's own
 * coordinates.
 */
#include "saver/monitor_layout.h"

#include <algorithm>
#include <cmath>

namespace kv {

bool ScreenRect::Contains(const ScreenRect& o) const {
  // The far edges are summed in 64 bits, so a rectangle near the int32 limits cannot overflow.
  // Every rectangle contains itself.
  return o.x >= x && o.y >= y && int64_t{o.x} + o.width <= int64_t{x} + width &&
         int64_t{o.y} + o.height <= int64_t{y} + height;
}

MonitorMode MonitorModeFromSetting(int32_t value) {
  switch (value) {
    case 1: return MonitorMode::kMirror;
    case 2: return MonitorMode::kSpan;
    // Any value other than 1 or 2 means the primary monitor alone.
    default: return MonitorMode::kPrimaryOnly;
  }
}

ScreenRect FitKeepingShape(int64_t width, int64_t height, int64_t frameWidth, int64_t frameHeight) {
  // Any size that is zero or negative gives an empty rectangle.
  if (width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
  int64_t w = width;
  int64_t h = height;
  // The shape is compared by cross-multiplying, and the shorter side is rounded half up. Example:
  // a 1920x1200 monitor with a 1920x1080 frame gives h = 4149120/3840 = 1080, placed at y = 60.
  if (width * frameHeight > height * frameWidth) {
    w = (height * frameWidth * 2 + frameHeight) / (frameHeight * 2);
  } else {
    h = (width * frameHeight * 2 + frameWidth) / (frameWidth * 2);
  }
  return {static_cast<int32_t>((width - w) / 2), static_cast<int32_t>((height - h) / 2), static_cast<int32_t>(w),
          static_cast<int32_t>(h)};
}

ShowLayout LayOutShow(const std::vector<ScreenRect>& monitors, size_t primary, MonitorMode mode) {
  ShowLayout layout;
  if (monitors.empty()) return layout;
  // A primary index outside the list falls back to monitor 0.
  if (primary >= monitors.size()) primary = 0;
  const ScreenRect& main = monitors[primary];
  if (mode == MonitorMode::kSpan) {
    // Example: monitors (0,0,1920,1080) and (-1280,0,1280,1024) span a 3200x1080 canvas; the first
    // covers canvas x 1280, the second x 0.
    int64_t left = main.x, top = main.y, right = int64_t{main.x} + main.width, bottom = int64_t{main.y} + main.height;
    for (const ScreenRect& m : monitors) {
      left = std::min<int64_t>(left, m.x);
      top = std::min<int64_t>(top, m.y);
      right = std::max<int64_t>(right, int64_t{m.x} + m.width);
      bottom = std::max<int64_t>(bottom, int64_t{m.y} + m.height);
    }
    layout.canvasWidth = static_cast<int32_t>(right - left);
    layout.canvasHeight = static_cast<int32_t>(bottom - top);
    for (const ScreenRect& m : monitors) {
      const ScreenRect part{static_cast<int32_t>(m.x - left), static_cast<int32_t>(m.y - top), m.width, m.height};
      layout.views.push_back({false, part, {0, 0, m.width, m.height}});
    }
    return layout;
  }
  layout.canvasWidth = main.width;
  layout.canvasHeight = main.height;
  const ScreenRect whole{0, 0, main.width, main.height};
  // Each monitor gets exactly one view. Other monitors receive the primary's whole picture, fitted
  // in mirror mode or left default-built otherwise.
  for (size_t i = 0; i < monitors.size(); ++i) {
    const ScreenRect& m = monitors[i];
    if (i == primary) {
      layout.views.push_back({false, whole, whole});
    } else if (mode == MonitorMode::kMirror) {
      layout.views.push_back({false, whole, FitKeepingShape(m.width, m.height, main.width, main.height)});
    } else {
      layout.views.push_back({});
    }
  }
  return layout;
}

std::vector<ScreenRect> UncoveredHeads(const std::vector<ScaledMonitor>& monitors, size_t primary,
                                       const std::vector<ScreenRect>& heads) {
  std::vector<ScreenRect> inPixels;
  for (const ScaledMonitor& m : monitors) {
    // Only the size is scaled; the origin stays in logical units.
    inPixels.push_back({m.rect.x, m.rect.y, static_cast<int32_t>(std::lround(m.rect.width * m.scale)),
                        static_cast<int32_t>(std::lround(m.rect.height * m.scale))});
  }
  std::vector<ScreenRect> uncovered;
  for (const ScreenRect& head : heads) {
    if (head.Empty()) continue;
    if (std::any_of(inPixels.begin(), inPixels.end(), [&](const ScreenRect& m) { return m.Contains(head); })) {
      continue;
    }
    // A head that no monitor fully holds is mapped by the monitor that holds its top-left pixel,
    // else by the primary, else by monitor 0.
    const auto holder = std::find_if(inPixels.begin(), inPixels.end(),
                                     [&](const ScreenRect& m) { return m.Contains({head.x, head.y, 1, 1}); });
    const size_t by = holder != inPixels.end() ? static_cast<size_t>(holder - inPixels.begin())
                      : primary < monitors.size() ? primary
                                                   : 0;
    // A missing or non-positive scale counts as 1, and an empty monitor list maps against origin
    // 0,0.
    const double scale = monitors.empty() || monitors[by].scale <= 0 ? 1 : monitors[by].scale;
    const int32_t ox = monitors.empty() ? 0 : monitors[by].rect.x;
    const int32_t oy = monitors.empty() ? 0 : monitors[by].rect.y;
    // Example: a monitor at 0,0 with scale 1.5 covers 1920x1080 pixels; head (1920,0,1920,1080)
    // lies outside it and maps to (1280,0,1280,720).
    const ScreenRect mapped{static_cast<int32_t>(ox + std::lround((head.x - ox) / scale)),
                            static_cast<int32_t>(oy + std::lround((head.y - oy) / scale)),
                            static_cast<int32_t>(std::lround(head.width / scale)),
                            static_cast<int32_t>(std::lround(head.height / scale))};
    // Heads that map to the same rectangle are reported once.
    if (std::find(uncovered.begin(), uncovered.end(), mapped) == uncovered.end()) uncovered.push_back(mapped);
  }
  return uncovered;
}

}  // namespace kv
