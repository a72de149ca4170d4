/*
 * Draws a clipped line by blending one colour onto each pixel WalkLine reports, leaving out the
 * end point.
 */
#include "render/line_drawing.h"

#include "render/alpha_blend.h"

namespace kv {

void BlendLine(Bitmap32& layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
               int32_t alpha) {
  WalkLine(layer.Width(), layer.Height(), x1, y1, x2, y2, [&](int32_t x, int32_t y) {
    uint32_t& p = layer.Row(y)[x];
    p = BlendPixel(color, alpha, p);
  });
}

}  // namespace kv
