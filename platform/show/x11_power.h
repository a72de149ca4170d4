#pragma once

// The monitors' power state as the X server's power management (DPMS)
// reports it: a screensaver daemon or the desktop may power them down
// while the show's windows stay mapped and exposed.

#include <chrono>

typedef struct _XDisplay Display;

namespace kv {

// The power state of one X display's monitors. The show reads it before
// every frame; the server is asked at most every half second.
class MonitorPower {
 public:
  // nullptr (off X11) always reads as powered on.
  explicit MonitorPower(Display* display) : display_(display) {}

  // Whether power management is on and holds the monitors in standby,
  // suspend or off. False on servers without it.
  bool PoweredDown() const;

 private:
  Display* display_;
  mutable std::chrono::steady_clock::time_point askedAt_{};
  mutable bool asked_ = false;
  mutable bool poweredDown_ = false;
};

}  // namespace kv
