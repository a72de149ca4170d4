#pragma once

// Windows icon and cursor files (.ico, .cur): the largest image, with its
// transparency (AND mask or alpha channel) as alpha 0.

#include <cstdint>
#include <span>

#include "image/bitmap32.h"

namespace kv {

struct IconImageInfo {
  int32_t width = 0;
  int32_t height = 0;
};

// The size of the largest image of the directory. Throws kv::Error("Icon: ...")
// for a damaged directory or an image outside the file.
IconImageInfo ProbeIcon(std::span<const uint8_t> file);

Bitmap32 DecodeIcon(std::span<const uint8_t> file);

}  // namespace kv
