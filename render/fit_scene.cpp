/*
 * Resizes a scene's background, and its area mask when it has one, to a target size. When
 * proportional, one side is recomputed to keep the background's aspect ratio. Each wave area's
 * amplitude and column jitter are rescaled by the width and height factors. An empty background or
 * a non-positive size leaves the scene untouched.
 */
#include "render/fit_scene.h"

#include <algorithm>
#include <utility>

#include "base/rounding.h"
#include "render/smooth_resize.h"
#include "render/stretch_to_fit.h"

namespace kv {

void FitScene(bool proportional, TProject& scene, int32_t width, int32_t height) {
  const int32_t bgW = scene.Background.Width();
  const int32_t bgH = scene.Background.Height();
  if (scene.Background.Empty() || width <= 0 || height <= 0) return;

  if (proportional) {
    const double ratio = static_cast<double>(bgW) / bgH;
    // Integer cross-multiplication compares the aspect ratios: a 200x100 background into 300x300
    // gives 200 > 100, so height becomes 300 / 2 = 150.
    if (bgW > (int64_t{bgH} * width) / height) {
      height = std::max(1, RoundHalfEven(width / ratio));
    } else {
      width = std::max(1, RoundHalfEven(height * ratio));
    }
  }

  for (TWaveParam& area : scene.WaveAreas) {
    // The factors use bgW and bgH, read before the background is replaced.
    area.Amplitude = RoundHalfEven(static_cast<double>(width) / bgW * area.Amplitude);
    area.ColumnJitter = RoundHalfEven(static_cast<double>(height) / bgH * area.ColumnJitter);
  }

  // Both resizes write every target pixel.
  Bitmap32 background;
  background.SetSizeForOverwrite(width, height);
  SmoothResize(scene.Background, background);
  scene.Background = std::move(background);

  if (!scene.AreaMask.Empty()) {
    Bitmap32 mask;
    mask.SetSizeForOverwrite(width, height);
    StretchToFit(scene.AreaMask, mask);
    scene.AreaMask = std::move(mask);
  }
}

}  // namespace kv
