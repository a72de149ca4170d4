/*
 * Tests per-pixel source-over blending, the scaling of particle alpha by opacity tenths, and
 * WalkLine, the integer line walk that calls a callback for each pixel it visits. The line tests
 * draw into an 8 x 6 Bitmap32 and compare the result as rows of marks. They also check the walk
 * against a reference error-term walk in every direction, and with clipping for end points far
 * outside the layer.
 */
#include "render/alpha_blend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "image/bitmap32.h"
#include "render/line_drawing.h"

namespace kv {
namespace {

TEST(AlphaBlend, SourceOverRoundsEachChannelToNearest) {
  struct Case {
    uint32_t color;
    int32_t alpha;
    uint32_t dst;
    uint32_t expected;
  };
  // Each channel, alpha included, is (src * alpha + dst * (255 - alpha)) / 255 rounded to nearest.
  // For example, 255 * 128 / 255 gives 0x80, and 216 gives 0xD8.
  const Case cases[] = {
      {0xFFFFFFFFu, 255, 0xFF102030u, 0xFFFFFFFFu},
      {0xFFFFFFFFu, 0, 0xFF102030u, 0xFF102030u},
      {0xFFFFFFFFu, 128, 0xFF000000u, 0xFF808080u},
      {0xFFFFFFFFu, 216, 0xFF000000u, 0xFFD8D8D8u},
      // r: (10 * 155 + 200 * 100) / 255 = 84.5 -> 85; g: (20 * 155 + 100 * 100) / 255 = 51.4 -> 51;
      // b: 30 * 155 / 255 = 18.2 -> 18.
      {0x00C86400u, 100, 0xFF0A141Eu, 0xFF553312u},
      // The alpha byte is composed too: 100 + 0 * 155 / 255.
      {0xFFFFFFFFu, 100, 0x00000000u, 0x64646464u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendPixel(c.color, c.alpha, c.dst), c.expected) << c.alpha << " on " << std::hex << c.dst;
  }
}

TEST(AlphaBlend, ParticleAlphaScalesByOpacityTenths) {
  // The result is the alpha times the tenths over 10, rounded: 240 * 9 / 10 = 216 and 130 * 6 / 10
  // = 78. Tenths above 10 act as 10 and negative tenths give 0.
  EXPECT_EQ(ParticleAlpha(240, 9), 216);
  EXPECT_EQ(ParticleAlpha(60, 9), 54);
  EXPECT_EQ(ParticleAlpha(130, 6), 78);
  EXPECT_EQ(ParticleAlpha(235, 6), 141);
  EXPECT_EQ(ParticleAlpha(255, 10), 255);
  // Round(22.5) is 22 (halves to even); Round(37.5) is 38.
  EXPECT_EQ(ParticleAlpha(45, 5), 22);
  EXPECT_EQ(ParticleAlpha(75, 5), 38);
  EXPECT_EQ(ParticleAlpha(255, 11), 255);
  EXPECT_EQ(ParticleAlpha(160, -1), 0);
}

// Pixels a line walk visits on an 8 x 6 layer, as 'x' marks.
std::vector<std::string> Marks(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Bitmap32 layer(8, 6, 0xFF000000u);
  WalkLine(8, 6, x1, y1, x2, y2, [&](int32_t x, int32_t y) { layer.SetPixel(x, y, 0xFFFFFFFFu); });
  std::vector<std::string> rows;
  for (int32_t y = 0; y < layer.Height(); ++y) {
    std::string row;
    for (int32_t x = 0; x < layer.Width(); ++x) row += layer.Pixel(x, y) == 0xFF000000u ? '.' : 'x';
    rows.push_back(row);
  }
  return rows;
}

// The end point is never visited, so swapping the ends visits different pixels, and a zero-length
// line visits none.
TEST(LineDrawing, WalksTheMajorAxisWithoutTheEndPoint) {
  using Rows = std::vector<std::string>;
  EXPECT_EQ(Marks(0, 0, 5, 2),
            (Rows{"xx......", "..xx....", "....x...", "........", "........", "........"}));
  EXPECT_EQ(Marks(5, 2, 0, 0),
            (Rows{".x......", "..xx....", "....xx..", "........", "........", "........"}));
  EXPECT_EQ(Marks(1, 0, 2, 4),
            (Rows{".x......", ".x......", "..x.....", "..x.....", "........", "........"}));
  EXPECT_EQ(Marks(2, 1, 2, 4),
            (Rows{"........", "..x.....", "..x.....", "..x.....", "........", "........"}));
  EXPECT_EQ(Marks(6, 3, 2, 3),
            (Rows{"........", "........", "........", "...xxxx.", "........", "........"}));
  EXPECT_EQ(Marks(0, 0, 3, 3),
            (Rows{"x.......", ".x......", "..x.....", "........", "........", "........"}));
  EXPECT_EQ(Marks(3, 3, 3, 3),
            (Rows{"........", "........", "........", "........", "........", "........"}));
}

// The integer error-term line walk in its common all-octant form: both
// coordinates step when the doubled error passes the respective bound.
std::vector<std::pair<int32_t, int32_t>> TextbookLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::vector<std::pair<int32_t, int32_t>> pixels;
  const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int32_t error = dx + dy;
  while (x0 != x1 || y0 != y1) {  // the end point is left out
    pixels.emplace_back(x0, y0);
    const int32_t e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  return pixels;
}

TEST(LineDrawing, MatchesTheTextbookWalkInEveryDirection) {
  // All 27 x 27 deltas from (20,20) stay inside the 40 x 40 layer, so nothing is clipped here.
  for (int32_t dx = -13; dx <= 13; ++dx) {
    for (int32_t dy = -13; dy <= 13; ++dy) {
      std::vector<std::pair<int32_t, int32_t>> walked;
      WalkLine(40, 40, 20, 20, 20 + dx, 20 + dy, [&](int32_t x, int32_t y) { walked.emplace_back(x, y); });
      EXPECT_EQ(walked, TextbookLine(20, 20, 20 + dx, 20 + dy)) << dx << ", " << dy;
    }
  }
}

TEST(LineDrawing, ClipsToTheLayerAtAnyDistance) {
  using Rows = std::vector<std::string>;
  // Far-away end points: only the part inside is drawn, and it stays on the
  // pixels the unclipped walk would have taken.
  EXPECT_EQ(Marks(-2000000000, 2, 2000000000, 2),
            (Rows{"........", "........", "xxxxxxxx", "........", "........", "........"}));
  // The clipped part keeps the pixels of the unclipped walk from (-4,-2), not a walk restarted at
  // the edge.
  EXPECT_EQ(Marks(-4, -2, 6, 3),
            (Rows{"x.......", ".xx.....", "...xx...", ".....x..", "........", "........"}));
  EXPECT_EQ(Marks(3, -100, 3, 100),
            (Rows{"...x....", "...x....", "...x....", "...x....", "...x....", "...x...."}));
  EXPECT_EQ(Marks(-10, -10, -1, 20),
            (Rows{"........", "........", "........", "........", "........", "........"}));
  // x = 8 is already one past the last column, so this line lies fully outside and nothing is
  // drawn.
  EXPECT_EQ(Marks(8, 0, 20, 5),
            (Rows{"........", "........", "........", "........", "........", "........"}));
}

}  // namespace
}  // namespace kv
