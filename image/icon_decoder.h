#pragma once

// Windows icon and cursor files (.ico, .cur): the largest image, with its
// transparency (AND mask or alpha channel) as alpha 0.

#include <cstddef>
#include <cstdint>

#include "image/bitmap32.h"

namespace kv {

struct IconSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The size of the largest image of the directory. Throws kv::Error("Icon: ...")
// for a damaged directory or an image outside the file.
IconSize ReadIconSize(const uint8_t* data, size_t size);

Bitmap32 DecodeIcon(const uint8_t* data, size_t size);

}  // namespace kv
