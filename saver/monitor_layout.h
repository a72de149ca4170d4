#pragma once

// How the show spreads over the monitors: which part of the show's canvas
// each monitor shows, and how large that canvas is. No toolkit here.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

struct ScreenRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(const ScreenRect& other) const;
  bool operator==(const ScreenRect&) const = default;
};

// The `Monitors` setting: 0 the show on the primary monitor and black on
// the others, 1 the same show on every monitor (each fitted to its own
// size), 2 one show spanning every monitor. Other values read as 0.
enum class MonitorMode { kPrimaryOnly = 0, kMirror = 1, kSpan = 2 };
MonitorMode MonitorModeFromSetting(int32_t value);

// What one monitor shows: black, or the rectangle `source` of the canvas
// drawn at `target` (monitor coordinates, the rest black). A 1:1 view has
// source and target of one size; a mirror scales the canvas keeping its shape.
struct MonitorView {
  bool black = true;
  ScreenRect source;
  ScreenRect target;
};

struct ShowLayout {
  int32_t canvasWidth = 0;
  int32_t canvasHeight = 0;
  std::vector<MonitorView> views;  // one per monitor, in the monitors' order
};

// `monitors` in desktop coordinates; `primary` indexes the one the show is
// drawn on (out of range: the first).
ShowLayout LayOutShow(const std::vector<ScreenRect>& monitors, size_t primary, MonitorMode mode);

// The largest rectangle of shape `frameWidth` x `frameHeight` centred in an
// area of `width` x `height` (a 4:3 frame on a wide screen gets bars).
ScreenRect FitKeepingShape(int64_t width, int64_t height, int64_t frameWidth, int64_t frameHeight);

// A monitor as the toolkit places it (device-independent units) and the
// toolkit's scale from those units to the display's pixels. Both count the
// monitor's top-left corner alike; its size is `rect` times `scale` pixels.
struct ScaledMonitor {
  ScreenRect rect;
  double scale = 1;
};

// The heads (Xinerama, in the display's pixels) that no monitor covers, in
// the toolkit's units: the toolkit may know fewer monitors than the X server
// drives. A head is mapped by the scale of the monitor holding its top-left
// corner, else by the primary's, around that monitor's corner.
std::vector<ScreenRect> UncoveredHeads(const std::vector<ScaledMonitor>& monitors, size_t primary,
                                       const std::vector<ScreenRect>& heads);

}  // namespace kv
