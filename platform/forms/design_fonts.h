#pragma once

#include <QFont>

#include "config/controls/font_spec.h"

namespace kv {

// Adds the metric-compatible Windows faces (MS Sans Serif, Tahoma ...) that
// Debian keeps outside fontconfig to the application's font database. Safe
// to call more than once; needs a QGuiApplication.
void RegisterDesignFonts();

// The Qt font of a form font: its face (falling back through fontconfig when
// the face is missing), em height in pixels and style.
QFont ToQFont(const FontSpec& font);

}  // namespace kv
