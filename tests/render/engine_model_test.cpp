// The engine against a plain model of the frame rules: its own generator,
// pixel-by-pixel water pass, particles moved and drawn one at a time. Small
// random scenes, several steps each, every frame compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "render/anim_engine.h"
#include "scene/area_colors.h"

namespace kv {
namespace {

// Percentages indexed by the weather's SpeedIndex in Snow and Rain; the test also draws the
// overall speed percent from this table, so indices run from 0 to 20.
constexpr std::array<int32_t, 21> kScale = {10,  20,  30,  45,  50,  60,  70,  75,  80,  90, 100,
                                            120, 140, 160, 180, 200, 220, 240, 360, 480, 500};

// Takes whole degrees, so Cos(180) is -1 and Cos(0) is 1.
double Cos(int64_t degrees) { return std::cos(static_cast<double>(degrees) * (std::numbers::pi / 180.0)); }
// std::nearbyint follows the current rounding mode, by default to nearest with halves to even:
// Round(2.5) is 2 and Round(3.5) is 4.
int64_t Round(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// A linear congruential generator; the model's particles and jitter come from this one sequence,
// so the order of the calls decides every value.
struct Generator {
  uint32_t seed = 0;
  int32_t Random(int32_t n) {
    // Unsigned arithmetic, so the seed wraps modulo 2^32.
    seed = seed * 134775813u + 1u;
    // Takes the high 32 bits of seed * n, which is floor(seed * n / 2^32). For n > 0 this lies in
    // 0..n-1; with seed 2^31 and n 3 it gives 1.
    return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint64_t>(n)) >> 32);
  }
};

// Row-major pixels at y * w + x, with no bounds check; Blend does the checking for drawing.
struct Picture {
  int32_t w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t& at(int64_t x, int64_t y) { return px[static_cast<size_t>(y * w + x)]; }
  uint32_t at(int64_t x, int64_t y) const { return px[static_cast<size_t>(y * w + x)]; }
};

// Moves each of R, G and B toward grey by alpha / 255 and keeps the alpha byte. Points outside the
// layer are ignored. With c = 100, grey 255 and alpha 128: 100 + 155 * 128 / 255 = 177.8, which
// rounds to 178.
void Blend(Picture& layer, int64_t x, int64_t y, int32_t grey, int64_t alpha) {
  if (x < 0 || y < 0 || x >= layer.w || y >= layer.h) return;
  uint32_t& p = layer.at(x, y);
  uint32_t out = p & 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const double c = (p >> shift) & 0xFFu;
    out |= static_cast<uint32_t>(Round(c + (grey - c) * static_cast<double>(alpha) / 255.0)) << shift;
  }
  p = out;
}

// Every pixel from (x1, y1) towards (x2, y2) but the end point: one per step
// along the longer axis, the other coordinate rounded, halves away from the
// start.
void Line(Picture& layer, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int32_t grey, int64_t alpha) {
  // With n = 0 (start equals end) nothing is drawn.
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  for (int64_t i = 0; i < n; ++i) {
    auto along = [&](int64_t d) {
      // For (0,0) to (3,1), n = 3, the pixels are (0,0), (1,0) and (2,1); the end (3,1) is left
      // out.
      const int64_t q = (2 * i * std::abs(d) + n) / (2 * n);  // floor(i |d| / n + 1/2)
      return d < 0 ? -q : q;
    };
    Blend(layer, x1 + along(dx), y1 + along(dy), grey, alpha);
  }
}

// A plain restatement of the engine's frame rules. Generator, time, phases, particles and the
// frame all carry over from one Step to the next, just as the engine's do.
struct Model {
  // Scene.
  Picture bg;
  // One entry per background pixel: -1 for no water, otherwise the area index.
  std::vector<int32_t> area;  // -1 or 0..3
  std::array<TWaveParam, 4> wave{};
  TWeatherParam weather;
  // Overall speed percent; it scales both the phase advance and the particle motion.
  int32_t percent = 100;
  // State.
  Generator rng;
  // Time of the previous Step. It is unsigned so that the difference survives the 32-bit wrap.
  uint32_t last = 0;
  std::array<int32_t, 4> phase{};
  // The first and last row holding each area. The starting values 50000 and 0 stay for an empty
  // area, so no row of an empty area is in range.
  std::array<int32_t, 4> top{}, bottom{};
  // Row offset per area and per column; it is zero where the area has no positive ColumnJitter.
  std::array<std::vector<int32_t>, 4> jitter;
  // source is the background with reflections, frame the water output, and layer the frame with
  // the weather drawn over it.
  Picture source, frame, layer;
  bool weatherOn = false;
  struct Particle {
    double x, y;
    int32_t size, extra;  // drift (snow) or length factor (rain)
  };
  std::vector<Particle> particles;

  int32_t A(int64_t x, int64_t y) const { return area[static_cast<size_t>(y * bg.w + x)]; }

  // Scanning top-down, the first pixel found of a reflecting area lies on its top row. Each pixel
  // at row y then takes the background from row 2 * first - y - 1. With first = 3, rows 3, 4 and 5
  // take rows 2, 1 and 0, and row 6 (source row -1) keeps its own pixel.
  void Reflect() {
    source = bg;
    std::array<int64_t, 4> first = {-1, -1, -1, -1};
    for (int32_t y = 0; y < bg.h; ++y) {
      for (int32_t x = 0; x < bg.w; ++x) {
        const int32_t k = A(x, y);
        if (k < 0 || !wave[k].Reflection) continue;
        if (first[k] == -1) first[k] = y;
        const int64_t s = 2 * first[k] - y - 1;
        if (s >= 0) source.at(x, y) = bg.at(x, s);
      }
    }
  }

  // The order matters: the generator is seeded with the start time before the jitter draws.
  // Step(now) has dt 0, so the phases stay unchanged. The frame is then set back to the
  // background, so the first frame shows no water.
  void Prepare(uint32_t now) {
    last = now;
    frame = bg;
    rng.seed = now;
    phase = {};
    Reflect();
    // Reset before the scan so that min and max find the true top and bottom rows.
    top.fill(50000);
    bottom.fill(0);
    for (int32_t y = 0; y < bg.h; ++y) {
      for (int32_t x = 0; x < bg.w; ++x) {
        const int32_t k = A(x, y);
        if (k < 0) continue;
        top[k] = std::min(top[k], y);
        bottom[k] = std::max(bottom[k], y);
      }
    }
    for (int32_t k = 0; k < 4; ++k) {
      jitter[k].assign(static_cast<size_t>(bg.w), 0);
      // An area with ColumnJitter <= 0 takes no draws. The other areas, in order 0 to 3, take one
      // draw per column each.
      if (wave[k].ColumnJitter <= 0) continue;
      for (int32_t x = 0; x < bg.w; ++x) jitter[k][static_cast<size_t>(x)] = rng.Random(wave[k].ColumnJitter);
    }
    Step(now);
    frame = bg;
  }

  // Every call clears the particles, so turning the weather on again starts a fresh set from the
  // generator. Each slot first draws x and y; kinds other than 1 and 2 still use those two draws
  // but keep no particle. Snow gets drift -1..1 and size 2..4; rain gets size 2..4 and length
  // factor 1..4.
  void SetWeather(bool on) {
    weatherOn = on;
    particles.clear();
    if (!on) return;
    // Until the next Step, Current shows the water frame with no particles on it.
    layer = frame;
    const int32_t n = std::min(weather.Amount, 1000);
    for (int32_t i = 0; i < n; ++i) {
      Particle p{};
      p.x = rng.Random(bg.w);
      p.y = rng.Random(bg.h);
      if (weather.Kind == 1) {
        p.extra = 1 - rng.Random(3);
        p.size = 2 + rng.Random(3);
      } else if (weather.Kind == 2) {
        p.size = 2 + rng.Random(3);
        p.extra = 1 + rng.Random(4);
      }
      if (weather.Kind == 1 || weather.Kind == 2) particles.push_back(p);
    }
  }

  void Water() {
    const int32_t w = bg.w, h = bg.h;
    std::array<double, 4> amp{}, f{}, da{}, df{};
    for (int32_t k = 0; k < 4; ++k) {
      if (wave[k].Period <= 0) continue;
      amp[k] = wave[k].Amplitude;
      // Wave density is WaveCount * Period / 360; WaveCount 3 with Period 180 gives 1.5.
      f[k] = wave[k].WaveCount / (360.0 / wave[k].Period);
      // With perspective the amplitude starts at 0 and gains da on each row of the area, while the
      // density loses 0.8 * df per row. An area one row high (span 0) therefore gets the full
      // amplitude and a fifth of the density.
      if (wave[k].Perspective) {
        amp[k] = 0;
        const int32_t span = bottom[k] - top[k];
        da[k] = span != 0 ? wave[k].Amplitude / static_cast<double>(span) : wave[k].Amplitude;
        df[k] = span != 0 ? f[k] / span : f[k];
      }
    }
    auto clampY = [&](int64_t v) { return std::clamp<int64_t>(v, 0, h - 1); };
    auto clampX = [&](int64_t v) { return std::clamp<int64_t>(v, 0, w - 1); };
    for (int32_t y = 0; y < h; ++y) {
      std::array<int64_t, 4> v{}, hz{};
      for (int32_t k = 0; k < 4; ++k) {
        if (wave[k].Period <= 0 || y < top[k] || y > bottom[k]) continue;
        if (wave[k].Perspective) {
          amp[k] += da[k];
          f[k] -= 0.8 * df[k];
        }
        // With h 600, y 100, density 3 and phase 0: 500 * 3 * 360 / 600 = 900. C++ % keeps the
        // sign of t, so a negative angle keeps a negative remainder. Here 900 % 360 is 180, so hz
        // is Round(-1 * 4) = -4.
        const int64_t t = Round(static_cast<double>(h - y) * f[k] * 360 / h + phase[k]);
        v[k] = Round(Cos(t % wave[k].Period) * amp[k]);
        hz[k] = Round(Cos(t % 360) * amp[k]);
      }
      // The frame is not cleared before this loop. Pixels the pass skips keep what earlier steps
      // or Prepare left there.
      for (int32_t x = 0; x < w; ++x) {
        const int32_t k = A(x, y);
        if (k < 0 || wave[k].Period <= 0) continue;
        const int64_t r = jitter[k][static_cast<size_t>(x)];
        // Jitter r lifts the destination row. The clamps keep every row and column inside the
        // picture.
        const int64_t dstY = clampY(y - r);
        const int64_t srcY = wave[k].Vertical ? clampY(y - r + v[k]) : clampY(y - r);
        const int64_t srcX = wave[k].Horizontal ? clampX(x + hz[k]) : x;
        // The pixel is written only when both the destination row and the source row at the
        // shifted column belong to the same area. Otherwise it is left alone.
        if (A(srcX, dstY) == k && A(srcX, srcY) == k) frame.at(x, dstY) = source.at(srcX, srcY);
      }
    }
  }

  void Snow(int32_t dt) {
    // With dt 70, scale 100 and percent 100, s is 1: a size-3 flake falls 3 pixels and drifts by
    // its extra.
    const double s = dt / 70.0 * kScale[static_cast<size_t>(weather.SpeedIndex)] / 100.0 * percent / 100.0;
    for (Particle& p : particles) {
      p.y = p.y + s * p.size;
      p.x = p.x + s * p.extra;
      // One draw each time, plus one more only when the 1-in-20 size change happens. The engine
      // must take draws in this same order.
      if (rng.Random(20) == 0) p.size = p.size + rng.Random(3) - 1;
      if (p.x < 0) {
        // A flake leaving one side comes back up to 49 pixels beyond the other side. One falling
        // below the bottom restarts up to 99 rows above the top.
        p.x = bg.w + rng.Random(50);
      } else if (p.x > bg.w) {
        p.x = -rng.Random(50);
      }
      p.size = std::clamp(p.size, 2, 4);
      if (p.y > bg.h - 1) p.y = -rng.Random(100);
    }
    struct Dot {
      int dx, dy, base;
    };
    // Stamps for sizes 2, 3 and 4. Opacity * 10 / 100 scales each base, so base 160 with opacity 5
    // gives alpha 80.
    const std::vector<Dot> small = {{0, 0, 160}, {1, 0, 60}, {0, 1, 60}};
    const std::vector<Dot> middle = {{0, 0, 200},  {-1, 0, 160}, {1, 0, 160}, {0, -1, 160}, {0, 1, 160},
                                     {-1, -1, 60}, {-1, 1, 60},  {1, -1, 60}, {1, 1, 60}};
    const std::vector<Dot> big = {{0, 0, 240}, {-1, 0, 240}, {-1, 1, 240}, {0, -1, 240},
                                  {0, 1, 240}, {0, 2, 240},  {1, -1, 240}, {1, 0, 240},
                                  {1, 1, 240}, {1, 2, 240},  {2, 0, 240},  {2, 1, 240}};
    // All flakes move first and are drawn afterwards, into the layer that Step has just copied
    // from the frame.
    for (const Particle& p : particles) {
      const int64_t x = Round(p.x), y = Round(p.y);
      for (const Dot& d : p.size == 2 ? small : (p.size == 3 ? middle : big)) {
        Blend(layer, x + d.dx, y + d.dy, 255, Round(d.base * weather.Opacity * 10 / 100.0));
      }
    }
  }

  void Rain(int32_t dt) {
    const double s = dt / 50.0 * kScale[static_cast<size_t>(weather.SpeedIndex)] / 100.0 * percent / 100.0;
    // Each drop's x changes by this factor times its y change. Angle 135 gives about 0.707.
    const double c = Cos(180 - weather.Angle);
    for (Particle& p : particles) {
      const double y0 = p.y;
      p.y = p.y + p.size * s * 3;
      p.x = p.x + c * (p.y - y0);
      if (p.x < -20) {
        p.x = bg.w + rng.Random(100);
      } else if (p.x > bg.w + 20) {
        p.x = -rng.Random(100);
      }
      if (p.y > bg.h + 20) p.y = -rng.Random(100);
    }
    for (const Particle& p : particles) {
      const int64_t x0 = Round(p.x), y0 = Round(p.y);
      // Integer division gives grey 218, 227 and 255 for sizes 2, 3 and 4.
      const int32_t g = 200 + 55 / (5 - p.size);
      // The streak is extra * size * DropLength / 10 rows long, with its end following the same
      // slope as the motion.
      const int64_t ye = Round(p.extra * p.size * (weather.DropLength / 10.0) + y0);
      const int64_t xe = Round(c * static_cast<double>(ye - y0) + x0);
      // The streak splits at six eighths. The upper part is fainter (150 - 20 * (5 - size)), the
      // rest stronger. Line leaves out end points, so the split point is drawn only by the second
      // part and the tail end is never drawn.
      const int64_t xm = Round(x0 + static_cast<double>((xe - x0) * 6) / 8);
      const int64_t ym = Round(y0 + static_cast<double>((ye - y0) * 6) / 8);
      Line(layer, x0, y0, xm, ym, g, Round((150 - 20 * (5 - p.size)) * weather.Opacity * 10 / 100.0));
      Line(layer, xm, ym, xe, ye, g, Round((255 - 20 * (5 - p.size)) * weather.Opacity * 10 / 100.0));
    }
  }

  void Step(uint32_t now) {
    // Unsigned subtraction across the wrap still gives the forward difference: last 0xFFFFFFF0 and
    // now 0x10 give dt 32.
    const uint32_t dt = now - last;
    last = now;
    // Water uses the phases from before this step's advance.
    Water();
    for (int32_t k = 0; k < 4; ++k) {
      // Speed * dt is formed in 32 bits and may wrap. With Speed 10, dt 33 and percent 100: 330 /
      // 50 = 6.6, which rounds to 7. A nonzero Direction adds the increment; zero subtracts it.
      const auto product = static_cast<int32_t>(static_cast<uint32_t>(wave[k].Speed) * dt);
      const auto inc = static_cast<int32_t>(Round(product / 50.0 * percent / 100.0));
      phase[k] = wave[k].Direction != 0 ? phase[k] + inc : phase[k] - inc;
    }
    if (!weatherOn) return;
    // The layer is rebuilt from the fresh frame each step, so particles leave no trails.
    layer = frame;
    if (weather.Kind == 1) Snow(static_cast<int32_t>(dt));
    if (weather.Kind == 2) Rain(static_cast<int32_t>(dt));
  }

  // Phases, generator, particles and layer are left alone. With the weather on, Current keeps
  // showing the old layer until the next Step.
  void Reset() {
    frame = bg;
    Reflect();
  }

  const Picture& Current() const { return weatherOn ? layer : frame; }
};

// A size mismatch returns false with no message. Otherwise the first differing pixel is reported
// and the check stops there.
bool Same(const Picture& expected, const Bitmap32& actual) {
  if (actual.Width() != expected.w || actual.Height() != expected.h) return false;
  for (int32_t y = 0; y < expected.h; ++y) {
    for (int32_t x = 0; x < expected.w; ++x) {
      if (actual.Pixel(x, y) != expected.at(x, y)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << actual.Pixel(x, y)
                      << " instead of " << expected.at(x, y);
        return false;
      }
    }
  }
  return true;
}

// A fixed seed keeps the 120 scenes the same on every run. Each scene is drawn by the engine and
// by the model, and their frames are compared after every step.
TEST(EngineModel, FramesMatchThePlainRulesOnRandomScenes) {
  std::mt19937 gen(4242);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(gen); };
  for (int scene = 0; scene < 120; ++scene) {
    const int32_t w = pick(8, 60), h = pick(6, 50);
    TProject project;
    Model m;
    m.bg = {w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    for (uint32_t& p : m.bg.px) p = 0xFF000000u | (static_cast<uint32_t>(gen()) & 0xFFFFFFu);
    m.area.assign(m.bg.px.size(), -1);
    for (int32_t k = 0; k < 4; ++k) {
      // Each area is left out with odds of 1 in 5. Later areas paint over earlier ones where they
      // overlap.
      if (pick(0, 4) == 0) continue;
      const int32_t x0 = pick(0, w - 1), x1 = pick(x0 + 1, w), y0 = pick(0, h - 1), y1 = pick(y0 + 1, h);
      const bool ragged = pick(0, 2) == 0;
      for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
          if (!ragged || pick(0, 4) != 0) m.area[static_cast<size_t>(y * w + x)] = k;
        }
      }
    }
    for (TWaveParam& a : m.wave) {
      // Negative amplitudes and speeds are included, as are periods 0 and -90 (skipped by the
      // water pass) and a ColumnJitter of -3 (no jitter).
      a.Amplitude = pick(-6, 9);
      a.WaveCount = pick(0, 12);
      a.Speed = pick(-30, 40);
      a.Direction = pick(0, 2) == 0 ? 0 : pick(1, 1000);
      a.Horizontal = static_cast<uint8_t>(pick(0, 3) != 0 ? pick(1, 255) : 0);
      a.Vertical = static_cast<uint8_t>(pick(0, 3) != 0 ? 1 : 0);
      a.Perspective = static_cast<uint8_t>(pick(0, 2) == 0);
      a.Period = std::array{360, 180, 270, 90, 45, 0, -90}[static_cast<size_t>(pick(0, 6))];
      a.ColumnJitter = std::array{0, 0, 1, 2, 4, 11, -3}[static_cast<size_t>(pick(0, 6))];
      a.Reflection = static_cast<uint8_t>(pick(0, 2) == 0);
    }
    // Kind ranges over 0..2, and the third value, 0..20, stays within kScale.
    m.weather = {pick(0, 2), pick(0, 120), pick(0, 20), pick(20, 160), pick(1, 30), pick(1, 10)};
    m.percent = kScale[static_cast<size_t>(pick(0, 20))];

    project.Background.SetSize(w, h);
    project.AreaMask.SetSize(w, h, 0);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        project.Background.SetPixel(x, y, m.bg.at(x, y));
        const int32_t k = m.area[static_cast<size_t>(y * w + x)];
        // Area k is stored as AreaColors[k + 1]. Non-water pixels keep the mask's 0.
        if (k >= 0) project.AreaMask.SetPixel(x, y, AreaColors[static_cast<size_t>(k + 1)]);
      }
    }
    project.WaveAreas = m.wave;
    project.Weather = m.weather;
    project.SetSpeed(m.percent);

    // Start near the 32-bit wrap now and then.
    uint32_t now = pick(0, 3) == 0 ? 0xFFFFFF00u + static_cast<uint32_t>(pick(0, 255))
                                   : static_cast<uint32_t>(pick(0, 1 << 30));
    ManualClock clock(now);
    TAnimEngine engine(clock);
    engine.AttachScene(project);
    // Both start with the weather off and are prepared at the same time. The model's generator is
    // seeded with that time, so matching frames need the engine to draw the same sequence from it.
    engine.SetWeather(false);
    engine.Prepare();
    m.Prepare(now);
    // Kind 0 means no weather.
    const bool weather = m.weather.Kind > 0;
    engine.SetWeather(weather);
    m.SetWeather(weather);
    ASSERT_TRUE(Same(m.Current(), engine.CurrentFrame())) << "scene " << scene << " first frame";
    for (int step = 1; step <= 8; ++step) {
      const uint32_t dt =
          static_cast<uint32_t>(std::array{0, 16, 33, 50, 70, 100, 147}[static_cast<size_t>(pick(0, 6))]);
      now += dt;
      clock.Set(now);
      engine.Step();
      m.Step(now);
      ASSERT_TRUE(Same(m.Current(), engine.CurrentFrame())) << "scene " << scene << " step " << step;
      // The water frame under the weather, asked for now and then so that
      // other steps leave it behind the layer.
      if (step % 3 == 0) {
        // Checked only every third step, so the water frame is also compared on steps where it has
        // not been asked for.
        ASSERT_TRUE(Same(m.frame, engine.Frame())) << "scene " << scene << " frame at " << step;
      }
      // A reset happens on about 1 step in 7.
      if (pick(0, 6) == 0) {
        engine.ResetFrame();
        m.Reset();
        ASSERT_TRUE(Same(m.Current(), engine.CurrentFrame())) << "scene " << scene << " reset at " << step;
      }
      // Toggling the weather clears the particles on both sides; turning it back on creates a new
      // set from the shared generator.
      if (weather && pick(0, 8) == 0) {
        const bool on = !engine.WeatherOn();
        engine.SetWeather(on);
        m.SetWeather(on);
      }
    }
  }
}

}  // namespace
}  // namespace kv
