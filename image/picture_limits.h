#pragma once

#include <cstdint>

namespace kv {

// Largest picture any decoder here accepts (width * height).
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

}  // namespace kv
