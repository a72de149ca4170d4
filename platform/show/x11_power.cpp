#include "platform/show/x11_power.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include "platform/show/x11_heads.h"

namespace kv {

bool MonitorsPoweredDown(Display* display) {
  int events = 0;
  int errors = 0;
  if (display == nullptr || !DPMSQueryExtension(display, &events, &errors) || !DPMSCapable(display)) return false;
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  return DPMSInfo(display, &level, &enabled) && enabled && level != DPMSModeOn;
}

bool MonitorsPoweredDown() { return MonitorsPoweredDown(X11Display()); }

}  // namespace kv
