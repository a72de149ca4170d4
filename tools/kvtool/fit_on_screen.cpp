/*
 * Puts a picture on an opaque black screen of the given size, scaled by StretchToFit to the
 * largest size that keeps its proportions and centred.
 */
#include "tools/kvtool/fit_on_screen.h"

#include "base/rounding.h"
#include "render/stretch_to_fit.h"
#include "saver/effects/raster.h"

namespace kv::tool {

Bitmap32 FitOnScreen(const Bitmap32& picture, int32_t width, int32_t height) {
  Bitmap32 screen(width, height, 0xFF000000u);
  const int32_t pw = picture.Width();
  const int32_t ph = picture.Height();
  if (pw <= 0 || ph <= 0 || width <= 0 || height <= 0) return screen;
  int32_t fw = width;
  int32_t fh = height;
  const double r = static_cast<double>(pw) / ph;
  // Compares pw/ph with width/height in integers: 400x100 on 800x600 gives 100*800/600 = 133 <
  // 400, so the width fills, fh = 800/4 = 200, and the copy starts at y = 200.
  if (static_cast<int64_t>(ph) * width / height < pw) {
    fh = RoundHalfEven(width / r);
  } else {
    fw = RoundHalfEven(height * r);
  }
  Bitmap32 fitted(fw, fh);
  StretchToFit(picture, fitted);
  CopyBlock(screen, (width - fw) / 2, (height - fh) / 2, fw, fh, fitted, 0, 0);
  return screen;
}

}  // namespace kv::tool
