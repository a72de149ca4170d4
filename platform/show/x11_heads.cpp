/*
 * Small X11 helpers that work on the display Qt's xcb platform already holds: detecting X11,
 * listing the Xinerama heads and setting a window's background.
 */
#include "platform/show/x11_heads.h"

// Qt first: Xlib defines macros (Status, Bool, CursorShape) that Qt's headers use as names.
#include <QGuiApplication>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>

namespace kv {

Display* X11Display() {
  // qGuiApp is null before the application object exists, and the native interface is null on
  // other platforms.
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->display() : nullptr;
}

bool OnX11() { return X11Display() != nullptr; }

std::vector<ScreenRect> XineramaHeads() {
  std::vector<ScreenRect> heads;
  Display* display = X11Display();
  if (display == nullptr) return heads;
  int events = 0;
  int errors = 0;
  // Without the extension, or with it inactive, the list stays empty.
  if (!XineramaQueryExtension(display, &events, &errors) || !XineramaIsActive(display)) return heads;
  int count = 0;
  XineramaScreenInfo* info = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i) {
    heads.push_back({info[i].x_org, info[i].y_org, info[i].width, info[i].height});
  }
  if (info != nullptr) XFree(info);
  return heads;
}

void PaintBlackOnMap(QWindow& window) {
  Display* display = X11Display();
  if (display == nullptr) return;
  // winId() creates the native window if needed. The background pixel is what the server fills
  // exposed areas with before the client draws.
  XSetWindowBackground(display, static_cast<Window>(window.winId()), BlackPixel(display, DefaultScreen(display)));
  // Sends the request without waiting for a reply.
  XFlush(display);
}

}  // namespace kv
