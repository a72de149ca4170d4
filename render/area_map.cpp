/*
 * Fills a TAreaMap from an area mask in one row-by-row pass, giving each pixel's area index, each
 * area's top and bottom rows, and each row's per-area column span with a solid flag. The map is
 * reset first, so nothing from an earlier build survives. Pixels beyond the mask keep index -1 and
 * empty spans.
 */
#include "render/area_map.h"

#include <algorithm>

#include "scene/area_colors.h"

namespace kv {

void BuildAreaMap(const Bitmap32& mask, int32_t width, int32_t height, TAreaMap& map) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  map.width = width;
  map.height = height;
  map.index.assign(static_cast<size_t>(width) * static_cast<size_t>(height), int16_t{-1});
  map.top.fill(50000);
  map.bottom.fill(0);
  map.spans.assign(static_cast<size_t>(height), {});
  // Clipping to both sizes keeps reads inside the mask and writes inside the map.
  const int32_t rows = std::min(height, mask.Height());
  const int32_t columns = std::min(width, mask.Width());
  for (int32_t y = 0; y < rows; ++y) {
    const uint32_t* m = mask.Row(y);
    int16_t* out = map.index.data() + static_cast<size_t>(y) * width;
    std::array<TColumnSpan, kWaterAreaCount>& spans = map.spans[static_cast<size_t>(y)];
    std::array<int32_t, kWaterAreaCount> pixels{};
    for (int32_t x = 0; x < columns; ++x) {
      const int32_t i = AreaIndexOf(m[x]);
      if (i > 0) {
        map.top[i - 1] = std::min(map.top[i - 1], y);
        map.bottom[i - 1] = std::max(map.bottom[i - 1], y);
        TColumnSpan& span = spans[static_cast<size_t>(i - 1)];
        // Only the first area pixel of a row sets begin; later ones just move end, so gaps are
        // included: pixels at 2 and 5 give [2, 6).
        if (span.begin == span.end) span.begin = x;
        span.end = x + 1;
        ++pixels[static_cast<size_t>(i - 1)];
      }
      // An index of 0 from AreaIndexOf means no area and is stored as -1.
      out[x] = static_cast<int16_t>(i - 1);
    }
    for (size_t k = 0; k < spans.size(); ++k) {
      // For pixels at 2 and 5 the count is 2 against a width of 4, so the span is not solid.
      spans[k].solid = pixels[k] > 0 && pixels[k] == spans[k].end - spans[k].begin;
    }
  }
}

}  // namespace kv
