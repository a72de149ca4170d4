// Every SIMD level this CPU supports draws exactly what the baseline draws.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "render/anim_engine.h"
#include "render/simd_level.h"
#include "render/smooth_resize.h"
#include "scene/area_colors.h"
#include "tests/render/noise_bitmap.h"

namespace kv {
namespace {

// Runs `draw` at the baseline and at every other supported level and expects
// the same pixels; the active level is restored afterwards.
void ExpectSameOnEveryLevel(const std::function<Bitmap32()>& draw) {
  // The active level is saved here and set again at the end.
  const SimdLevel active = ActiveSimdLevel();
  SetSimdLevel(SimdLevel::kBaseline);
  const Bitmap32 baseline = draw();
  for (SimdLevel level : {SimdLevel::kAvx2, SimdLevel::kAvx512}) {
    // Levels above the CPU's support are skipped, so without AVX2 only the baseline runs.
    if (level > SupportedSimdLevel()) continue;
    SetSimdLevel(level);
    const Bitmap32 drawn = draw();
    ASSERT_EQ(drawn.Width(), baseline.Width());
    ASSERT_EQ(drawn.Height(), baseline.Height());
    for (int32_t y = 0; y < baseline.Height(); ++y) {
      for (int32_t x = 0; x < baseline.Width(); ++x) {
        ASSERT_EQ(drawn.Pixel(x, y), baseline.Pixel(x, y)) << SimdLevelName(level) << " at " << x << "," << y;
      }
    }
  }
  SetSimdLevel(active);
}

using testing::Noise;

TEST(SimdLevel, SetNeverExceedsTheSupportedLevel) {
  const SimdLevel active = ActiveSimdLevel();
  // SetSimdLevel returns the level actually set, which is capped at the supported one.
  EXPECT_EQ(SetSimdLevel(SimdLevel::kAvx512), SupportedSimdLevel());
  EXPECT_EQ(SetSimdLevel(SimdLevel::kBaseline), SimdLevel::kBaseline);
  EXPECT_EQ(ActiveSimdLevel(), SimdLevel::kBaseline);
  SetSimdLevel(active);
}

TEST(SimdLevel, SmoothResizeMatchesBaselineOnOddSizes) {
  std::mt19937 rng(7);
  // Pairs of source and target sizes: one-pixel sources, odd sizes, scaling both up and down, and
  // one same-size copy.
  const std::pair<int32_t, int32_t> sizes[][2] = {
      {{1, 1}, {9, 5}},     {{2, 3}, {17, 11}},   {{37, 23}, {101, 67}}, {{101, 67}, {37, 23}},
      {{64, 48}, {123, 9}}, {{5, 200}, {300, 3}}, {{255, 1}, {7, 31}},  {{33, 17}, {33, 17}},
  };
  for (const auto& fromTo : sizes) {
    const auto from = fromTo[0];
    const auto to = fromTo[1];
    const Bitmap32 source = Noise(from.first, from.second, rng);
    ExpectSameOnEveryLevel([&] {
      Bitmap32 target(to.first, to.second);
      SmoothResize(source, target);
      return target;
    });
  }
}

// Random scenes: areas as random rectangles plus scattered single pixels (so
// that rows are not solid), random waves with jitter, reflection and
// perspective, and snow or rain; several steps each.
TEST(SimdLevel, EngineStepsMatchBaselineOnRandomScenes) {
  std::mt19937 rng(11);
  // Gives a value in 0..n-1 by remainder.
  auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  for (int32_t round = 0; round < 12; ++round) {
    const int32_t w = 16 + pick(90);
    const int32_t h = 8 + pick(70);
    TProject scene;
    scene.Background = Noise(w, h, rng);
    scene.AreaMask.SetSize(w, h, 0);
    for (int32_t r = 0; r < 6; ++r) {
      const int32_t x0 = pick(w), y0 = pick(h);
      // Each rectangle is at least one pixel wide and high and ends within the picture.
      const int32_t x1 = x0 + 1 + pick(w - x0), y1 = y0 + 1 + pick(h - y0);
      const uint32_t area = AreaColors[static_cast<size_t>(1 + pick(4))];
      for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) scene.AreaMask.SetPixel(x, y, area);
    }
    for (int32_t i = 0; i < w * h / 20; ++i) {
      // Indices 0..4, so some scattered pixels take AreaColors[0] rather than one of the area
      // colours 1 to 4.
      scene.AreaMask.SetPixel(pick(w), pick(h), AreaColors[static_cast<size_t>(pick(5))]);
    }
    for (int32_t k = 0; k < 4; ++k) {
      TWaveParam& a = scene.WaveArea(k);
      a.Amplitude = pick(9);
      a.WaveCount = 1 + pick(30);
      a.Speed = pick(20);
      a.Direction = pick(2);
      a.Horizontal = pick(2);
      a.Vertical = pick(2);
      // One area in five gets period 0. The others get periods from 30 to 360.
      a.Period = pick(5) == 0 ? 0 : 30 + pick(331);
      a.Perspective = pick(2);
      a.Reflection = pick(3) == 0;
      a.ColumnJitter = pick(3) == 0 ? pick(12) : 0;
    }
    const int32_t weather = pick(3);
    scene.Weather = {weather, 5 + pick(200), pick(21), 70, 1 + pick(10), 2 + pick(8)};
    // Drawn once outside the lambda, so every level's run starts from the same random seed and can
    // draw the same particles and jitter.
    const uint32_t seed = static_cast<uint32_t>(rng());
    ExpectSameOnEveryLevel([&] {
      ScopedRandSeed seeded(seed);
      ManualClock clock(1000);
      TAnimEngine engine(clock);
      engine.AttachScene(scene);
      engine.SetWeather(false);
      engine.Prepare();
      engine.SetWeather(weather > 0);
      // The frames of all steps side by side, so that every step is compared.
      Bitmap32 frames(w * 4, h);
      for (int32_t step = 0; step < 4; ++step) {
        // Every run takes the same four 33 ms steps from time 1000.
        clock.Advance(33);
        engine.Step();
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x) frames.SetPixel(step * w + x, y, engine.CurrentFrame().Pixel(x, y));
      }
      return frames;
    });
  }
}

}  // namespace
}  // namespace kv
