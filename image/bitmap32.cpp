/*
 * Sizes and fills a Bitmap32. Both resize paths go through SetDimensions, so a zero or negative
 * side always gives an empty 0 x 0 picture with no pixels.
 */
#include "image/bitmap32.h"

#include <algorithm>

namespace kv {

void Bitmap32::SetDimensions(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // A side of 0 also clears the other one, so (5, 0) becomes 0 x 0 and Width() never reports
  // columns of an empty picture.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
}

void Bitmap32::SetSize(int32_t width, int32_t height, uint32_t fill) {
  SetDimensions(width, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

void Bitmap32::SetSizeForOverwrite(int32_t width, int32_t height) {
  SetDimensions(width, height);
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // Growing past the capacity would copy the old pixels into the new block.
  if (count > pixels_.capacity()) pixels_ = decltype(pixels_)();
  pixels_.resize(count);
}

void Bitmap32::Fill(uint32_t color) { std::fill(pixels_.begin(), pixels_.end(), color); }

}  // namespace kv
