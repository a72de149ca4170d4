#pragma once

// The monitors' power state as the X server's power management (DPMS)
// reports it: a screensaver daemon or the desktop may power them down
// while the show's windows stay mapped and exposed.

typedef struct _XDisplay Display;

namespace kv {

// Whether power management is on and holds the monitors in standby,
// suspend or off. False on servers without it, and off X11.
bool MonitorsPoweredDown(Display* display);
// The same for the application's own X display.
bool MonitorsPoweredDown();

}  // namespace kv
