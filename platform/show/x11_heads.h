#pragma once

#include <vector>

#include "saver/monitor_layout.h"

class QWindow;
typedef struct _XDisplay Display;

namespace kv {

// The application's X display; nullptr off X11.
Display* X11Display();

// Whether the application runs on X11 (Qt's xcb platform).
bool OnX11();

// The Xinerama heads of the application's X display, in the display's
// pixels; empty off X11 or without Xinerama.
std::vector<ScreenRect> XineramaHeads();

// Makes the X server paint `window` black the moment it is mapped, before
// the first frame reaches it (X11 only; elsewhere the first buffer the
// window commits is its black canvas).
void PaintBlackOnMap(QWindow& window);

}  // namespace kv
