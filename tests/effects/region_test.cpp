/*
 * Tests Region, a pixel set stored as horizontal bands of sorted spans, with right and bottom
 * edges excluded. Constructors from rectangles, polygons, ellipses and rounded rectangles are
 * checked against chosen pixels and areas. Set operations are checked pixel by pixel against a
 * model built from the input rectangles. The one-pass unions of many shapes must equal regions
 * built by repeated pairwise Union. Equality between regions built different ways also shows that
 * the band layout is canonical.
 */
#include "saver/effects/region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "base/random.h"

namespace kv {
namespace {

// Sums span width times band height, using 64-bit arithmetic so large regions cannot overflow. For
// example, rectangle {2, 3, 5, 7} is one band 4 rows tall with a span 3 wide, which gives 12.
int64_t Area(const Region& r) {
  int64_t area = 0;
  for (const auto& band : r.Bands()) {
    for (const auto& s : r.BandSpans(band)) area += int64_t{s.right - s.left} * (band.bottom - band.top);
  }
  return area;
}

// Rectangles are left, top, right, bottom, so {2, 3, 5, 7} covers x 2 to 4 and y 3 to 6.
TEST(RegionTest, RectExcludesRightAndBottomEdges) {
  const Region r = Region::FromRect({2, 3, 5, 7});
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(4, 6));
  EXPECT_FALSE(r.Contains(5, 3));
  EXPECT_FALSE(r.Contains(2, 7));
  EXPECT_FALSE(r.Contains(1, 3));
  EXPECT_EQ(Area(r), 12);
  EXPECT_EQ(r.Top(), 3);
  EXPECT_EQ(r.Bottom(), 7);
}

// Zero width, a right edge left of the left edge, and a bottom above the top all give an empty
// region. Rectangles are not normalised here.
TEST(RegionTest, EmptyAndInvertedRectsCoverNothing) {
  EXPECT_TRUE(Region::FromRect({5, 0, 5, 10}).Empty());
  EXPECT_TRUE(Region::FromRect({6, 0, 5, 10}).Empty());
  EXPECT_TRUE(Region::FromRect({0, 9, 5, 1}).Empty());
  EXPECT_TRUE(Region::FromRects({{3, 3, 1, 1}, {0, 0, 0, 4}}).Empty());
  EXPECT_TRUE(Region().RowSpans(0).empty());
}

TEST(RegionTest, RowSpansAreSortedAndMerged) {
  // In row 3, spans 0 to 5, 5 to 12 and 10 to 20 touch or overlap and merge into 0 to 20. In row 2
  // only 0 to 5 and 10 to 20 are present, with a gap between them. Row 5 is empty because bottoms
  // are exclusive.
  const Region r = Region::FromRects({{10, 0, 20, 5}, {0, 2, 5, 4}, {5, 3, 12, 4}, {30, 0, 40, 1}});
  auto row3 = r.RowSpans(3);
  ASSERT_EQ(row3.size(), 1u);
  EXPECT_EQ(row3[0].left, 0);
  EXPECT_EQ(row3[0].right, 20);
  auto row2 = r.RowSpans(2);
  ASSERT_EQ(row2.size(), 2u);
  EXPECT_EQ(row2[0].right, 5);
  EXPECT_EQ(row2[1].left, 10);
  EXPECT_EQ(r.RowSpans(0).size(), 2u);
  EXPECT_TRUE(r.RowSpans(5).empty());
  EXPECT_TRUE(r.RowSpans(-1).empty());
}

// Set operations and rectangle lists against a per-pixel model.
TEST(RegionTest, SetOperationsMatchPixelModel) {
  // A fixed seed makes the random rectangles the same on every run.
  ScopedRandSeed seed(7);
  constexpr int kSize = 24;
  for (int round = 0; round < 60; ++round) {
    std::vector<Rect> ra, rb;
    for (int i = 0; i < 1 + Random(6); ++i) {
      // Rectangles can be empty or inverted and can start at -2, so negative coordinates are also
      // exercised.
      ra.push_back({Random(kSize) - 2, Random(kSize) - 2, Random(kSize) + 1, Random(kSize) + 1});
      rb.push_back({Random(kSize) - 2, Random(kSize) - 2, Random(kSize) + 1, Random(kSize) + 1});
    }
    const Region a = Region::FromRects(ra);
    const Region b = Region::FromRects(rb);
    const Region u = a.Union(b), n = a.Intersect(b), x = a.Xor(b);
    // The model is sampled three pixels past every side to catch stray coverage.
    for (int y = -3; y < kSize + 3; ++y) {
      for (int xx = -3; xx < kSize + 3; ++xx) {
        bool in_a = false, in_b = false;
        for (const Rect& r : ra) in_a |= xx >= r.left && xx < r.right && y >= r.top && y < r.bottom;
        for (const Rect& r : rb) in_b |= xx >= r.left && xx < r.right && y >= r.top && y < r.bottom;
        ASSERT_EQ(a.Contains(xx, y), in_a) << round << " " << xx << "," << y;
        ASSERT_EQ(u.Contains(xx, y), in_a || in_b);
        ASSERT_EQ(n.Contains(xx, y), in_a && in_b);
        ASSERT_EQ(x.Contains(xx, y), in_a != in_b);
      }
    }
    // Bands stay coalesced: the same set built two ways is the same region.
    EXPECT_EQ(u, b.Union(a));
    // Xor with b twice must give a back. Region equality compares bands, so this passes only if
    // equal sets always get the same bands.
    EXPECT_EQ(x.Xor(b), a);
  }
}

TEST(RegionTest, AxisAlignedPolygonEqualsRect) {
  EXPECT_EQ(Region::Polygon({{1, 2}, {9, 2}, {9, 7}, {1, 7}}), Region::FromRect({1, 2, 9, 7}));
  EXPECT_EQ(Region::Polygon({{1, 7}, {9, 7}, {9, 2}, {1, 2}}), Region::FromRect({1, 2, 9, 7}));
  // Two points, or three collinear ones, enclose no area.
  EXPECT_TRUE(Region::Polygon({{0, 0}, {5, 5}}).Empty());
  EXPECT_TRUE(Region::Polygon({{0, 0}, {5, 0}, {9, 0}}).Empty());
}

TEST(RegionTest, PolygonUsesWindingRule) {
  // A pentagram drawn in one stroke: its centre has winding number 2, which
  // the alternate rule would leave empty.
  std::vector<Point> star;
  for (int i = 0; i < 5; ++i) {
    // Stepping 4π/5 visits every second vertex, so the five points trace the star in one stroke.
    const double a = -M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back({static_cast<int32_t>(std::lround(50 + 40 * std::cos(a))),
                    static_cast<int32_t>(std::lround(50 + 40 * std::sin(a)))});
  }
  const Region r = Region::Polygon(star);
  EXPECT_TRUE(r.Contains(50, 50));
  EXPECT_TRUE(r.Contains(50, 15));   // the upper point
  EXPECT_FALSE(r.Contains(12, 88));  // between the lower points and the corner
  // Two overlapping squares in one outline with the same orientation.
  const Region twice = Region::Polygon(
      {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}});
  // The overlap of the two squares has winding number 2, so it is inside under the non-zero rule.
  EXPECT_TRUE(twice.Contains(7, 7));
}

TEST(RegionTest, TriangleCoversHalfItsBox) {
  const Region r = Region::Polygon({{0, 0}, {100, 0}, {0, 100}});
  // The legs are 100 long, so the exact area is 5000, with 100 allowed for pixel sampling along
  // the hypotenuse.
  EXPECT_NEAR(static_cast<double>(Area(r)), 5000.0, 100.0);
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(98, 0));
  EXPECT_FALSE(r.Contains(60, 60));
  // (98, 0) is inside, but (100, 0) lies on the excluded right edge. (60, 60) is past the line x +
  // y = 100.
  EXPECT_FALSE(r.Contains(100, 0));
}

TEST(RegionTest, EllipseIsInscribedAndSymmetric) {
  const Region e = Region::Ellipse({10, 20, 70, 60});
  // The box is 60x40, so the radii are 30 and 20 and the area is about 1885. The ellipse touches
  // all four edges but leaves the corner pixel (11, 21) out.
  EXPECT_NEAR(static_cast<double>(Area(e)), M_PI * 30 * 20, 60.0);
  EXPECT_TRUE(e.Contains(40, 40));
  EXPECT_TRUE(e.Contains(10, 40));
  EXPECT_TRUE(e.Contains(69, 40));
  EXPECT_TRUE(e.Contains(40, 20));
  EXPECT_TRUE(e.Contains(40, 59));
  EXPECT_FALSE(e.Contains(70, 40));
  EXPECT_FALSE(e.Contains(11, 21));
  for (int y = 20; y < 60; ++y) {
    for (int x = 10; x < 70; ++x) {
      // Mirroring uses 79 - x because 10 + 69 = 79. Likewise 20 + 59 = 79 gives 79 - y.
      ASSERT_EQ(e.Contains(x, y), e.Contains(79 - x, y)) << x << "," << y;
      ASSERT_EQ(e.Contains(x, y), e.Contains(x, 79 - y)) << x << "," << y;
    }
  }
  // An inverted box gives the same ellipse, unlike FromRect, which turns an inverted rectangle
  // into an empty region.
  EXPECT_EQ(Region::Ellipse({70, 60, 10, 20}), e);
}

TEST(RegionTest, RoundRectCornersLimitedToBox) {
  const Rect box{0, 0, 40, 30};
  // Corner sizes at least as large as the box give the ellipse, and zero gives the plain
  // rectangle.
  EXPECT_EQ(Region::RoundRect(box, 400, 300), Region::Ellipse(box));
  EXPECT_EQ(Region::RoundRect(box, 0, 0), Region::FromRect(box));
  const Region r = Region::RoundRect(box, 10, 10);
  EXPECT_FALSE(r.Contains(0, 0));
  EXPECT_FALSE(r.Contains(39, 29));
  EXPECT_TRUE(r.Contains(5, 0));
  EXPECT_TRUE(r.Contains(0, 5));
  EXPECT_TRUE(r.Contains(35, 15));
  // Row 15 lies on the straight side, so its span reaches the exclusive right edge at 40.
  EXPECT_EQ(r.RowSpans(15)[0].right, 40);
  // Huge boxes, as the curved reveals use, stay cheap and bounded.
  const Region big = Region::RoundRect({-3840, 0, 500, 1081}, 3840, 3840);
  EXPECT_TRUE(big.Contains(0, 540));
  EXPECT_FALSE(big.Contains(499, 0));
}

// The one-pass unions against the union of the shapes' own regions: random
// overlapping, touching, degenerate, inverted and self-crossing shapes, and
// the grid layouts of the shred effects on odd sizes.
Region UnionOfEach(const std::vector<Region>& parts) {
  // The reference starts from an empty region and adds each part with pairwise Union.
  Region all;
  for (const Region& part : parts) all = all.Union(part);
  return all;
}

TEST(RegionTest, UnionOfShapesMatchesUnionOfTheirRegions) {
  std::mt19937 rng(17);
  auto coordinate = [&](int32_t span) {
    // Values run from -10 up to span - 11, so shapes also cross into negative coordinates.
    return static_cast<int32_t>(rng() % static_cast<uint32_t>(span)) - 10;
  };
  for (int round = 0; round < 300; ++round) {
    const auto count = static_cast<size_t>(rng() % 12);
    std::vector<std::vector<Point>> polygons(count);
    std::vector<Rect> boxes(count);
    for (size_t i = 0; i < count; ++i) {
      polygons[i].resize(rng() % 7);  // 0 to 6 points, some too few for an area
      for (Point& p : polygons[i]) p = {coordinate(90), coordinate(70)};
      // Both corners are random, so many boxes are inverted or empty.
      boxes[i] = {coordinate(90), coordinate(70), coordinate(90), coordinate(70)};
    }
    std::vector<Region> polygon_regions;
    std::vector<Region> ellipse_regions;
    for (size_t i = 0; i < count; ++i) {
      polygon_regions.push_back(Region::Polygon(polygons[i]));
      ellipse_regions.push_back(Region::Ellipse(boxes[i]));
    }
    ASSERT_EQ(Region::UnionOfPolygons(polygons), UnionOfEach(polygon_regions)) << "round " << round;
    ASSERT_EQ(Region::UnionOfEllipses(boxes), UnionOfEach(ellipse_regions)) << "round " << round;
  }
}

// Copies moved by whole pixels against the moved polygons sampled one by
// one: steep and shallow edges, self-crossing outlines, overlapping copies,
// and copies far enough out to be sampled one by one.
TEST(RegionTest, UnionOfPolygonCopiesMatchesTheMovedPolygons) {
  std::mt19937 rng(23);
  const auto pick = [&](int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int round = 0; round < 400; ++round) {
    std::vector<Point> polygon(static_cast<size_t>(pick(0, 6)));
    const int32_t reach = pick(1, 300);
    for (Point& p : polygon) p = {pick(-reach, reach), pick(-reach, reach)};
    std::vector<Point> offsets(static_cast<size_t>(pick(0, 12)));
    // Every tenth round spreads the offsets up to 2^20 apart, so copies lie far from each other.
    const int32_t spread = round % 10 == 0 ? (1 << 20) : pick(0, 200);
    for (Point& o : offsets) o = {pick(-spread, spread), pick(-spread, spread)};
    std::vector<std::vector<Point>> moved;
    for (const Point& o : offsets) {
      moved.push_back(polygon);
      for (Point& p : moved.back()) p = {p.x + o.x, p.y + o.y};
    }
    ASSERT_EQ(Region::UnionOfPolygonCopies(polygon, offsets), Region::UnionOfPolygons(moved))
        << "round " << round;
  }
}

TEST(RegionTest, UnionOfShredGridsMatchesUnionOfTheirRegions) {
  for (const auto& [w, h] : {std::pair{37, 23}, std::pair{101, 59}, std::pair{7, 5}, std::pair{199, 111}}) {
    for (const int32_t b : {0, 1, 3, 9, 10, 11, 17, 20, 23}) {
      // The cell size grows with the smaller side. For 37x23, s = 3 gives centres at x = 3, 9,
      // ..., 39 and y = 3, 9, ..., 21. The last column lies past the edge because the loop runs
      // while x - s < w.
      const int32_t s = std::min(w, h) / 10 + 1;
      std::vector<std::vector<Point>> diamonds;
      std::vector<Point> centres;
      std::vector<Rect> circles;
      std::vector<Region> diamond_regions;
      std::vector<Region> circle_regions;
      for (int32_t x = s; x - s < w; x += 2 * s) {
        for (int32_t y = s; y - s < h; y += 2 * s) {
          // b = 0 gives degenerate shapes. Values above s make neighbouring diamonds and circles
          // overlap, since the centres are 2s apart.
          diamonds.push_back({{x - b, y}, {x, y - b}, {x + b, y}, {x, y + b}});
          centres.push_back({x, y});
          diamond_regions.push_back(Region::Polygon(diamonds.back()));
          circles.push_back({x - b, y - b, x + b, y + b});
          circle_regions.push_back(Region::Ellipse(circles.back()));
        }
      }
      EXPECT_EQ(Region::UnionOfPolygons(diamonds), UnionOfEach(diamond_regions))
          << w << "x" << h << " b " << b;
      EXPECT_EQ(Region::UnionOfEllipses(circles), UnionOfEach(circle_regions)) << w << "x" << h << " b " << b;
    }
  }
}

}  // namespace
}  // namespace kv
