/*
 * Tests the picture helpers. FitScene must resize a scene's background and area mask and scale its
 * pixel-sized wave parameters. The bilinear and nearest-neighbour resizes must equal
 * pixel-by-pixel rules on sizes up and down, one-pixel ones included. Also covered: grey
 * conversion, colour blending, bitmap reformatting, the screen-depth fallback, and saving a
 * wallpaper through a fake DesktopWallpaper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <unistd.h>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "image/picture_loader.h"
#include "render/bitmap_format.h"
#include "render/blend_color.h"
#include "render/fit_scene.h"
#include "render/make_gray.h"
#include "render/screen_bits_per_pixel.h"
#include "render/set_as_wallpaper.h"
#include "render/smooth_resize.h"
#include "render/stretch_to_fit.h"
#include "scene/area_colors.h"

namespace kv {
namespace {

// Grey background. The lower half of the mask is split into four vertical bands: (x * 4) / w runs
// from 0 to 3, giving area colours 1 to 4. The upper half has no area.
TProject SceneOfSize(int w, int h) {
  TProject p;
  p.Background.SetSize(w, h, 0xFF808080u);
  p.AreaMask.SetSize(w, h, 0);
  for (int y = h / 2; y < h; ++y)
    for (int x = 0; x < w; ++x) p.AreaMask.SetPixel(x, y, AreaColors[static_cast<size_t>(1 + (x * 4) / w)]);
  return p;
}

TEST(FitScene, ProportionalSizes) {
  struct Case {
    int bw, bh, tw, th, ew, eh;
  };
  // With true the aspect ratio is kept inside the target. 1024x768 in 1280x1024 is bound by width
  // and gives 1280x960; 640x480 in 1280x720 is bound by height and gives 960x720.
  for (const Case& c : std::vector<Case>{{1024, 768, 1280, 1024, 1280, 960},
                                         {1024, 768, 800, 600, 800, 600},
                                         {640, 480, 1280, 720, 960, 720}}) {
    TProject p = SceneOfSize(c.bw, c.bh);
    FitScene(true, p, c.tw, c.th);
    EXPECT_EQ(p.Background.Width(), c.ew);
    EXPECT_EQ(p.Background.Height(), c.eh);
    EXPECT_EQ(p.AreaMask.Width(), c.ew);
    EXPECT_EQ(p.AreaMask.Height(), c.eh);
  }
  TProject p = SceneOfSize(100, 50);
  // With false the picture is stretched to exactly the target size.
  FitScene(false, p, 30, 70);
  EXPECT_EQ(p.Background.Width(), 30);
  EXPECT_EQ(p.Background.Height(), 70);
}

TEST(FitScene, ScalesPixelParametersHalfToEven) {
  TProject p = SceneOfSize(1024, 768);
  p.WaveAreas[0].Amplitude = 5;
  p.WaveAreas[0].ColumnJitter = 3;
  p.WaveAreas[0].Period = 360;
  p.WaveAreas[1].Amplitude = 7;
  // Halving the size: amplitude 5 becomes 2.5 and rounds to 2, jitter 3 becomes 1.5 and rounds to
  // 2; both round half to even. Period is an angle and stays unchanged.
  FitScene(false, p, 512, 384);
  EXPECT_EQ(p.WaveAreas[0].Amplitude, 2);
  EXPECT_EQ(p.WaveAreas[0].ColumnJitter, 2);
  EXPECT_EQ(p.WaveAreas[0].Period, 360);
  EXPECT_EQ(p.WaveAreas[1].Amplitude, 4);  // 3.5 -> 4
}

TEST(FitScene, MaskKeepsOnlyAreaColoursAndEmptySceneIsLeft) {
  TProject p = SceneOfSize(37, 23);
  FitScene(true, p, 101, 77);
  for (int y = 0; y < p.AreaMask.Height(); ++y)
    for (int x = 0; x < p.AreaMask.Width(); ++x) {
      const uint32_t v = p.AreaMask.Pixel(x, y);
      // Enlarging must not leave blended in-between colours in the mask; each pixel is 0 or a
      // recognised area colour.
      EXPECT_TRUE(v == 0 || AreaIndexOf(v) != 0) << x << "," << y;
    }
  TProject empty;
  FitScene(true, empty, 800, 600);
  EXPECT_TRUE(empty.Background.Empty());
}

TEST(SmoothResize, BilinearValues) {
  Bitmap32 src(2, 1);
  src.SetPixel(0, 0, 0xFF000000u);
  src.SetPixel(1, 0, 0xFFFFFFFFu);
  Bitmap32 dst(4, 1);
  SmoothResize(src, dst);
  // Centres at source x = -0.25, 0.25, 0.75, 1.25 (clamped).
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF000000u);
  // Channel 0.25 * 255 = 63.75 rounds to 64; the next pixel's 0.75 * 255 = 191.25 rounds to 191.
  EXPECT_EQ(dst.Pixel(1, 0) & 0xFF, 64u);
  EXPECT_EQ(dst.Pixel(2, 0) & 0xFF, 191u);
  EXPECT_EQ(dst.Pixel(3, 0), 0xFFFFFFFFu);
  Bitmap32 same(2, 1);
  SmoothResize(src, same);
  // A resize to the same size copies the pixels unchanged, and a flat picture stays flat at any
  // size.
  EXPECT_EQ(same, src);
  Bitmap32 flat(7, 5, 0xFF123456u);
  Bitmap32 big(19, 13);
  SmoothResize(flat, big);
  EXPECT_EQ(big, Bitmap32(19, 13, 0xFF123456u));
}

TEST(StretchToFit, NearestCopiesExactValues) {
  Bitmap32 src(2, 2);
  src.SetPixel(0, 0, 0x00000001u);
  src.SetPixel(1, 0, 0x00000002u);
  src.SetPixel(0, 1, 0x00000003u);
  src.SetPixel(1, 1, 0x00000004u);
  Bitmap32 dst(4, 3);
  // Source pixel = (2i + 1) * S / (2T) in integers. Target x 1 maps to 3 * 2 / 8 = 0 and x 2 to 5
  // * 2 / 8 = 1; target y 2 maps to 10 / 6 = 1.
  StretchToFit(src, dst);
  EXPECT_EQ(dst.Pixel(1, 0), 1u);
  EXPECT_EQ(dst.Pixel(2, 0), 2u);
  EXPECT_EQ(dst.Pixel(3, 2), 4u);
  EXPECT_EQ(dst.Pixel(0, 1), 3u);
}

// Every pixel different, alpha included (the resizes must ignore or copy it).
Bitmap32 Noise(int w, int h, uint32_t seed) {
  Bitmap32 b(w, h);
  uint32_t v = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The full 32-bit value is stored, so the alpha byte varies as well.
      v = v * 1664525u + 1013904223u;
      b.SetPixel(x, y, v);
    }
  return b;
}

// The bilinear rule pixel by pixel: the centre of target pixel i lies at
// source (2 i + 1) * S / (2 T) - 0.5, in 1/256 steps, clamped to the picture;
// rows are blended first across, rounded to 8 bits, then down.
uint32_t BilinearAt(const Bitmap32& src, int tw, int th, int x, int y) {
  auto tap = [](int i, int s, int t, int& lo, int& hi, int& w) {
    // For i 1, s 2 and t 4: 3 * 2 * 256 / 8 - 128 = 64, so lo is 0, hi 1 and weight 64 (a
    // quarter). For i 0 the result is -64, which is clamped to 0.
    int64_t pos = ((2 * int64_t{i} + 1) * s * 256) / (2 * int64_t{t}) - 128;
    pos = std::clamp<int64_t>(pos, 0, int64_t{s - 1} * 256);
    lo = static_cast<int>(pos >> 8);
    hi = std::min(lo + 1, s - 1);
    w = static_cast<int>(pos & 0xFF);
  };
  int x0, x1, wx, y0, y1, wy;
  tap(x, src.Width(), tw, x0, x1, wx);
  tap(y, src.Height(), th, y0, y1, wy);
  // Alpha is always set to opaque here, whatever the source alpha was.
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    auto c = [&](int px, int py) { return static_cast<int>(src.Pixel(px, py) >> shift & 0xFF); };
    // The +128 before >> 8 rounds each blend to the nearest step.
    const int top = (c(x0, y0) * (256 - wx) + c(x1, y0) * wx + 128) >> 8;
    const int bottom = (c(x0, y1) * (256 - wx) + c(x1, y1) * wx + 128) >> 8;
    out |= static_cast<uint32_t>((top * (256 - wy) + bottom * wy + 128) >> 8) << shift;
  }
  return out;
}

// Sizes that leave every tail of the row loops, one-pixel sources and
// targets, and both directions of scaling.
const std::vector<std::array<int, 4>> kResizeCases = {
    {1, 1, 5, 3},  {2, 1, 9, 2},  {3, 2, 1, 1},  {5, 3, 7, 11}, {8, 6, 3, 13},
    {7, 5, 16, 4}, {16, 9, 5, 6}, {33, 17, 10, 1}, {4, 4, 4, 4}, {1, 7, 6, 2},
};

TEST(SmoothResize, MatchesTheBilinearRuleOnEverySize) {
  for (const auto& [sw, sh, tw, th] : kResizeCases) {
    const Bitmap32 src = Noise(sw, sh, static_cast<uint32_t>(sw * 31 + th));
    Bitmap32 dst(tw, th);
    SmoothResize(src, dst);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        ASSERT_EQ(dst.Pixel(x, y), BilinearAt(src, tw, th, x, y))
            << sw << "x" << sh << " -> " << tw << "x" << th << " at " << x << "," << y;
  }
}

TEST(StretchToFit, TakesThePixelUnderEachCentreOnEverySize) {
  for (const auto& [sw, sh, tw, th] : kResizeCases) {
    const Bitmap32 src = Noise(sw, sh, static_cast<uint32_t>(sh * 17 + tw));
    Bitmap32 dst(tw, th);
    StretchToFit(src, dst);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        // The same centre rule as the bilinear one, truncated with no half-pixel offset.
        const int sx = static_cast<int>((2 * int64_t{x} + 1) * sw / (2 * int64_t{tw}));
        const int sy = static_cast<int>((2 * int64_t{y} + 1) * sh / (2 * int64_t{th}));
        ASSERT_EQ(dst.Pixel(x, y), src.Pixel(sx, sy)) << sw << "x" << sh << " -> " << tw << "x" << th;
      }
  }
}

// FitScene writes its pictures into memory it does not clear first; memory
// given back by earlier pictures must not show through.
TEST(FitScene, FittedPicturesDoNotDependOnReusedMemory) {
  // The middle scene's pictures are released at the end of its block, before the second fit. That
  // fit must still equal the first.
  const Bitmap32 background = Noise(640, 480, 7);
  TProject first = SceneOfSize(640, 480);
  first.Background = background;
  FitScene(false, first, 1280, 720);
  {
    TProject dirty = SceneOfSize(640, 480);
    dirty.Background = Noise(640, 480, 99);
    FitScene(false, dirty, 1280, 720);
  }  // its 1280 x 720 pictures go back for reuse
  TProject second = SceneOfSize(640, 480);
  second.Background = background;
  FitScene(false, second, 1280, 720);
  EXPECT_TRUE(second.Background == first.Background);
  EXPECT_TRUE(second.AreaMask == first.AreaMask);
}

TEST(PictureUtils, GrayBlendFormatDepth) {
  Bitmap32 red(1, 1, 0xFFFF0000u);
  MakeGray(red);
  // The three channels are averaged: 255 / 3 is 85, or 0x55.
  EXPECT_EQ(red.Pixel(0, 0), 0xFF555555u);
  EXPECT_EQ(BlendColor(0xFFFFFF, 0x336699, 40), 0xFF336699u);
  EXPECT_EQ(BlendColor(0x000000, 0x336699, 0), 0xFF336699u);
  EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 100), 0xFF000000u);
  EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 20), 0xFFCCCCCCu);  // 255 - 51
  EXPECT_EQ(BlendColor(0x000000, 0x000000, 50), 0xFF000000u);  // clamped
  Bitmap32 b(2, 2, 0xFF0000FFu);
  // Widening to 3x1 keeps the existing pixels and fills the new column with opaque black. Asking
  // for 24 bits throws.
  SetBitmapFormat(b, 3, 1);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(2, 0), 0xFF000000u);
  EXPECT_THROW(SetBitmapFormat(b, 3, 1, 24), Error);
  EXPECT_EQ(ScreenBitsPerPixel([] { return 24; }), 24);
  // The query's depth is returned; when the query throws, the result falls back to 16.
  EXPECT_EQ(ScreenBitsPerPixel([]() -> int32_t { throw Error("no display"); }), 16);
}

class FakeDesktop : public DesktopWallpaper {
 public:
  // Records the path and always fills in a reason; only the result depends on works.
  bool Apply(const std::string& path, std::string& reason) override {
    applied = path;
    reason = "no desktop";
    return works;
  }
  bool works = false;
  std::string applied;
};

TEST(SetAsWallpaper, SavesBitmapThenAsksDesktop) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kv_wall_" + std::to_string(::getpid()) + ".bmp")).string();
  Bitmap32 picture(3, 2, 0xFF112233u);
  FakeDesktop desktop;
  WallpaperResult r = SetAsWallpaper(picture, path, desktop);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.reason, "no desktop");
  // The bitmap is saved even when the desktop refuses it.
  EXPECT_EQ(LoadPicture(path), picture);
  EXPECT_EQ(desktop.applied, path);
  desktop.works = true;
  r = SetAsWallpaper(picture, path, desktop);
  EXPECT_TRUE(r.changed);
  // On success the result carries an empty reason, even though the desktop filled one in.
  EXPECT_EQ(r.reason, "");
  // A directory that cannot be written makes the save throw before the desktop is asked.
  EXPECT_THROW(SetAsWallpaper(picture, "/nonexistent/dir/w.bmp", desktop), Error);
}

}  // namespace
}  // namespace kv
