#pragma once

#include "image/bitmap32.h"

namespace kv {

// The picture as EXIF orientation 1 to 8 says it is to be seen: 2 mirrored,
// 3 turned half way, 4 flipped, 5 transposed, 6 turned a quarter clockwise,
// 7 transversed, 8 turned a quarter counter-clockwise. Other values leave it.
Bitmap32 ApplyOrientation(const Bitmap32& picture, int orientation);

}  // namespace kv
