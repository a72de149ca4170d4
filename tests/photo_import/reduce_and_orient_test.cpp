// The pixel work of the import: EXIF orientations and the reduction filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "photo_import/orientation.h"
#include "photo_import/reduce_picture.h"

namespace kv {
namespace {

// A 3 x 2 picture whose pixels are their own labels: row-major 1 to 6.
//   1 2 3
//   4 5 6
Bitmap32 Labelled() {
  // Pixel value is 1 + 3y + x, so (2,1) holds 6 and every position is unique.
  Bitmap32 b(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.SetPixel(x, y, uint32_t(1 + y * 3 + x));
  return b;
}

// Flattens row by row so a whole picture compares as one vector.
std::vector<uint32_t> Pixels(const Bitmap32& b) {
  std::vector<uint32_t> v;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) v.push_back(b.Pixel(x, y));
  return v;
}

// Orientations 5 to 8 swap the axes, so the 3 x 2 input comes out 2 wide; orientation 6 gives rows
// 4 1 / 5 2 / 6 3, a clockwise quarter turn; 9, outside 1 to 8, leaves the picture as it was.
TEST(Orientation, EachExifValueTurnsAndMirrorsAsDefined) {
  const struct {
    int orientation;
    int width;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {1, 3, {1, 2, 3, 4, 5, 6}}, {2, 3, {3, 2, 1, 6, 5, 4}}, {3, 3, {6, 5, 4, 3, 2, 1}},
      {4, 3, {4, 5, 6, 1, 2, 3}}, {5, 2, {1, 4, 2, 5, 3, 6}}, {6, 2, {4, 1, 5, 2, 6, 3}},
      {7, 2, {6, 3, 5, 2, 4, 1}}, {8, 2, {3, 6, 2, 5, 1, 4}}, {9, 3, {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    const Bitmap32 out = ApplyOrientation(Labelled(), c.orientation);
    EXPECT_EQ(out.Width(), c.width) << c.orientation;
    EXPECT_EQ(Pixels(out), c.pixels) << c.orientation;
  }
}

TEST(Reduce, FitKeepsProportionsAndNeverEnlarges) {
  // 6000 x 4000 into 3840 x 2160: the height limits, 2160/4000 = 0.54, so width 3240; the portrait
  // gives 6000 -> 2160 and 4000*0.36 = 1440; 800 x 600 already fits and keeps its size; 100000 x 1
  // still keeps one row.
  EXPECT_EQ(FitWithin(6000, 4000, 3840, 2160).width, 3240);
  EXPECT_EQ(FitWithin(6000, 4000, 3840, 2160).height, 2160);
  EXPECT_EQ(FitWithin(4000, 6000, 3840, 2160).width, 1440);
  EXPECT_EQ(FitWithin(800, 600, 3840, 2160).width, 800);
  EXPECT_EQ(FitWithin(100000, 1, 3840, 2160).height, 1);
}

// Detail finer than the new pixels averages out instead of aliasing, flat
// areas stay exactly flat, and edges stay where they were.
TEST(Reduce, AveragesFineDetailAndKeepsFlatAreasAndEdges) {
  // A one-pixel checkerboard reduced by 4 averages black and white to 127.5, so every sampled blue
  // byte must be 128 within 3.
  Bitmap32 checks(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) checks.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  const Bitmap32 grey = ReducePicture(checks, 100, 75);
  for (int y = 0; y < 75; y += 7)
    for (int x = 0; x < 100; x += 9) EXPECT_NEAR(int(grey.Pixel(x, y) & 0xFF), 128, 3) << x << "," << y;

  Bitmap32 halves(600, 400, 0xFF204080u);
  for (int y = 0; y < 400; ++y)
    for (int x = 300; x < 600; ++x) halves.SetPixel(x, y, 0xFFE0C0A0u);
  // With factor 4 the kernel reaches 8 source pixels each side: output pixel 70 centres at 281.5
  // and reads up to 289.5, short of the edge at 300, while pixel 80 centres at 321.5 and reads
  // from 313.5, so both stay exact.
  const Bitmap32 out = ReducePicture(halves, 150, 100);
  EXPECT_EQ(out.Pixel(0, 0), 0xFF204080u);
  EXPECT_EQ(out.Pixel(70, 50), 0xFF204080u);
  EXPECT_EQ(out.Pixel(80, 50), 0xFFE0C0A0u);
  EXPECT_EQ(out.Pixel(149, 99), 0xFFE0C0A0u);
}

// Catmull-Rom in double precision, straight from its definition: columns,
// rounded to bytes, then rows, the picture's edge pixels repeated outward.
Bitmap32 ReferenceReduce(const Bitmap32& in, int32_t width, int32_t height) {
  // The Catmull-Rom kernel: 1 at 0, 0 at every other integer, and 0 from 2 outward.
  const auto cubic = [](double x) {
    x = std::abs(x);
    return x < 1 ? 1.5 * x * x * x - 2.5 * x * x + 1 : x < 2 ? -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2 : 0.0;
  };
  // Maps output pixel i to source centre (i + 0.5)·scale - 0.5 and stretches the kernel by the
  // scale when reducing; e.g. 301 to 137 gives scale 2.197, and for i = 0 the taps run from -4 to
  // 5, clamped to 0..300 so edge pixels repeat, with weights divided by their total.
  const auto filter = [&](int32_t source, int32_t target, int32_t i, auto&& sample) {
    const double scale = double(source) / target, widen = std::max(1.0, scale);
    const double centre = (i + 0.5) * scale - 0.5;
    double sum[4] = {}, total = 0;
    for (int32_t k = int32_t(std::floor(centre - 2 * widen)); k <= int32_t(std::ceil(centre + 2 * widen)); ++k) {
      const double w = cubic((k - centre) / widen);
      const uint32_t p = sample(std::clamp(k, 0, source - 1));
      for (int c = 0; c < 4; ++c) sum[c] += w * double((p >> (8 * c)) & 0xFF);
      total += w;
    }
    // Negative lobes can push a sum below 0 or above 255, hence the clamp; alpha is set opaque.
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
      out |= uint32_t(std::clamp(std::lround(sum[c] / total), 0L, 255L)) << (8 * c);
    return out;
  };
  // The column pass ends at in.Width() x height and is rounded to bytes before the row pass reads
  // it.
  Bitmap32 columns(in.Width(), height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < in.Width(); ++x)
      columns.SetPixel(x, y, filter(in.Height(), height, y, [&](int32_t at) { return in.Pixel(x, at); }));
  Bitmap32 out(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      out.SetPixel(x, y, filter(in.Width(), width, x, [&](int32_t at) { return columns.Pixel(at, y); }));
  return out;
}

// Noise in every channel, reduced by factors the filter does alone (no block
// averaging first), matches the reference to within rounding.
TEST(Reduce, MatchesTheFilterDefinitionChannelByChannel) {
  // A linear congruential sequence fills the low 24 bits with noise; alpha is opaque.
  Bitmap32 noise(301, 203);
  uint32_t state = 12345;
  for (int32_t y = 0; y < noise.Height(); ++y)
    for (int32_t x = 0; x < noise.Width(); ++x) {
      state = state * 1664525u + 1013904223u;
      noise.SetPixel(x, y, 0xFF000000u | (state >> 8));
    }
  // 300 x 120 reduces the width by a single pixel, and 151 x 203 keeps the height: at scale 1 each
  // centre lands on a source row with weight 1, so that pass copies exactly.
  for (const auto& [w, h] : {std::pair{137, 91}, std::pair{300, 120}, std::pair{151, 203}}) {
    const Bitmap32 out = ReducePicture(noise, w, h);
    const Bitmap32 reference = ReferenceReduce(noise, w, h);
    ASSERT_EQ(out.Width(), w);
    ASSERT_EQ(out.Height(), h);
    int worst = 0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        EXPECT_EQ(out.Pixel(x, y) >> 24, 0xFFu);
        for (int c = 0; c < 3; ++c) {
          worst = std::max(worst, std::abs(int((out.Pixel(x, y) >> (8 * c)) & 0xFF) -
                                           int((reference.Pixel(x, y) >> (8 * c)) & 0xFF)));
        }
      }
    // Bytes may differ by at most 2 in any channel.
    EXPECT_LE(worst, 2) << w << " x " << h;
  }
}

}  // namespace
}  // namespace kv
