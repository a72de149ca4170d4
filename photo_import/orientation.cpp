#include "photo_import/orientation.h"

#include <algorithm>

namespace kv {
namespace {

// Quarter turns read the source across its rows; tiles keep that in cache.
constexpr int32_t kTile = 64;

}  // namespace

Bitmap32 ApplyOrientation(const Bitmap32& picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const int32_t w = picture.Width();
  const int32_t h = picture.Height();
  if (orientation <= 4) {
    Bitmap32 out;
    out.SetSizeForOverwrite(w, h);
    for (int32_t y = 0; y < h; ++y) {
      const uint32_t* in = picture.Row(orientation == 2 ? y : h - 1 - y);
      uint32_t* row = out.Row(y);
      if (orientation == 4) {
        std::copy(in, in + w, row);
      } else {
        std::reverse_copy(in, in + w, row);
      }
    }
    return out;
  }
  // 5 to 8 swap the sides: out(x, y) = in(sx, sy) with
  // 5: (y, x), 6: (y, h-1-x), 7: (w-1-y, h-1-x), 8: (w-1-y, x).
  Bitmap32 out;
  out.SetSizeForOverwrite(h, w);
  const bool mirror_x = orientation == 6 || orientation == 7;  // sy from h-1-x
  const bool mirror_y = orientation == 7 || orientation == 8;  // sx from w-1-y
  for (int32_t ty = 0; ty < w; ty += kTile) {
    for (int32_t tx = 0; tx < h; tx += kTile) {
      for (int32_t y = ty; y < std::min(ty + kTile, w); ++y) {
        const int32_t sx = mirror_y ? w - 1 - y : y;
        uint32_t* row = out.Row(y);
        for (int32_t x = tx; x < std::min(tx + kTile, h); ++x) {
          row[x] = picture.Row(mirror_x ? h - 1 - x : x)[sx];
        }
      }
    }
  }
  return out;
}

}  // namespace kv
