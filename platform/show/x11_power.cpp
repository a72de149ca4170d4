/*
 * Asks the X server's DPMS extension whether the monitors are powered down, and caches the answer
 * in MonitorPower so the server is queried at most once every 500 ms.
 */
#include "platform/show/x11_power.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace kv {
namespace {

constexpr auto kAskEvery = std::chrono::milliseconds(500);

bool AskPoweredDown(Display* display) {
  int events = 0;
  int errors = 0;
  if (!DPMSQueryExtension(display, &events, &errors) || !DPMSCapable(display)) return false;
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  // Counts as powered down only when DPMS is enabled and at any level other than DPMSModeOn.
  return DPMSInfo(display, &level, &enabled) && enabled && level != DPMSModeOn;
}

}  // namespace

bool MonitorPower::PoweredDown() const {
  if (display_ == nullptr) return false;
  const auto now = std::chrono::steady_clock::now();
  // The mutable cache is refreshed on the first call and whenever 500 ms have passed.
  if (!asked_ || now - askedAt_ >= kAskEvery) {
    poweredDown_ = AskPoweredDown(display_);
    askedAt_ = now;
    asked_ = true;
  }
  return poweredDown_;
}

}  // namespace kv
