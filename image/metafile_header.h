#pragma once

// The picture size that Windows and enhanced metafiles state in their headers,
// in pixels at 96 dots per inch.

#include <cstddef>
#include <cstdint>

namespace kv {

struct MetafileSize {
  int32_t width = 0;
  int32_t height = 0;
};

// A Windows metafile with or without its placeable header. Without one, the
// size is the first window extent its records set (0 x 0 when none does).
// Throws kv::Error("Metafile: ...") for a damaged header.
bool IsWmf(const uint8_t* data, size_t size);
MetafileSize ReadWmfSize(const uint8_t* data, size_t size);

// An enhanced metafile: its frame (0.01 mm), else its bounds (pixels).
bool IsEmf(const uint8_t* data, size_t size);
MetafileSize ReadEmfSize(const uint8_t* data, size_t size);

}  // namespace kv
