#pragma once

#include <QFont>

#include "config/controls/font_spec.h"

namespace kv {

// Adds the metric-compatible Windows faces (MS Sans Serif, Tahoma ...) that
// Debian keeps outside fontconfig to the application's font database. Safe
// to call more than once; needs a QGuiApplication.
void RegisterDesignFonts();

// The face that draws `family` on this application's screens: the family
// itself, or above a device pixel ratio of 1 a scalable stand-in for a face
// that has only bitmap sizes.
QString DeviceFace(const QString& family);

// The Qt font of a form font: its face (falling back through fontconfig when
// the face is missing), em height in pixels and style.
QFont ToQFont(const FontSpec& font);

}  // namespace kv
