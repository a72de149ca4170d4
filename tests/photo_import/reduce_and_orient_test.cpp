// The pixel work of the import: EXIF orientations and the reduction filter.
#include <gtest/gtest.h>

#include "photo_import/orientation.h"
#include "photo_import/reduce_picture.h"

namespace kv {
namespace {

// A 3 x 2 picture whose pixels are their own labels: row-major 1 to 6.
//   1 2 3
//   4 5 6
Bitmap32 Labelled() {
  Bitmap32 b(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b.SetPixel(x, y, uint32_t(1 + y * 3 + x));
  return b;
}

std::vector<uint32_t> Pixels(const Bitmap32& b) {
  std::vector<uint32_t> v;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) v.push_back(b.Pixel(x, y));
  return v;
}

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
  EXPECT_EQ(FitWithin(6000, 4000, 3840, 2160).width, 3240);
  EXPECT_EQ(FitWithin(6000, 4000, 3840, 2160).height, 2160);
  EXPECT_EQ(FitWithin(4000, 6000, 3840, 2160).width, 1440);
  EXPECT_EQ(FitWithin(800, 600, 3840, 2160).width, 800);
  EXPECT_EQ(FitWithin(100000, 1, 3840, 2160).height, 1);
}

// Detail finer than the new pixels averages out instead of aliasing, flat
// areas stay exactly flat, and edges stay where they were.
TEST(Reduce, AveragesFineDetailAndKeepsFlatAreasAndEdges) {
  Bitmap32 checks(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) checks.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  const Bitmap32 grey = ReducePicture(checks, 100, 75);
  for (int y = 0; y < 75; y += 7)
    for (int x = 0; x < 100; x += 9) EXPECT_NEAR(int(grey.Pixel(x, y) & 0xFF), 128, 3) << x << "," << y;

  Bitmap32 halves(600, 400, 0xFF204080u);
  for (int y = 0; y < 400; ++y)
    for (int x = 300; x < 600; ++x) halves.SetPixel(x, y, 0xFFE0C0A0u);
  const Bitmap32 out = ReducePicture(halves, 150, 100);
  EXPECT_EQ(out.Pixel(0, 0), 0xFF204080u);
  EXPECT_EQ(out.Pixel(70, 50), 0xFF204080u);
  EXPECT_EQ(out.Pixel(80, 50), 0xFFE0C0A0u);
  EXPECT_EQ(out.Pixel(149, 99), 0xFFE0C0A0u);
}

}  // namespace
}  // namespace kv
