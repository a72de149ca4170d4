#pragma once

#include <cstddef>
#include <cstdint>

#include "image/bitmap32.h"

namespace kv {

enum class GifTransparency {
  Background,  // transparent and uncovered pixels take the background colour
  Keep,        // they stay transparent (0x00000000)
};

// The first frame of a GIF, on the logical screen. Raises kv::Error("GIF: ...").
Bitmap32 DecodeGif(const uint8_t* data, size_t size, GifTransparency transparency = GifTransparency::Background);

}  // namespace kv
