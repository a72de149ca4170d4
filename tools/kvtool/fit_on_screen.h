#pragma once

#include <cstdint>

#include "image/bitmap32.h"

namespace kv::tool {

// A picture as the show's window drawing puts it on a screen of
// width x height with Stretch and Proportional on: scaled to the largest size
// with its own proportions that fits, centred on black.
Bitmap32 FitOnScreen(const Bitmap32& picture, int32_t width, int32_t height);

}  // namespace kv::tool
