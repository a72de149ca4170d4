// The grid family: cells, blinds and slats laid out in a grid, each growing
// with P; and the seeded random squares.

#include <algorithm>
#include <vector>

#include "base/random.h"
#include "base/rounding.h"
#include "saver/effects/complex_region.h"
#include "saver/effects/effect_families.h"
#include "saver/effects/effect_support.h"

namespace kv {
namespace {

void TriangularShred(KV_EFFECT_ARGS) {
  // Cells are 2sx by 2sy. At P = 100, bx = 2sx and by = 2sy. For example, with W = 800, sx = 81
  // and bx at P = 50 is 81.
  const int32_t sx = W / 10 + 1;
  const int32_t sy = H / 10 + 1;
  const int32_t bx = MulDiv(sx, P, 50);
  const int32_t by = MulDiv(sy, P, 50);
  std::vector<Point> centres;
  for (int32_t x = sx; x - sx < W; x += 2 * sx) {
    // The bound H + sy adds a row of centres below the screen, because triangles centred there
    // still reach into the screen with their wide top edge.
    for (int32_t y = sy; y - sy < H + sy; y += 2 * sy) centres.push_back({x, y});
  }
  CopyThroughRegion(work, image, Region::UnionOfPolygonCopies({{-bx, -by}, {0, by}, {bx, -by}}, centres));
}

void RandomSquares(KV_EFFECT_ARGS) {
  const int32_t m = std::min(W, H);
  // The square size grows with the shorter side. With m = 600 it is 2 * 12 + 2 = 26.
  const int32_t s = 2 * (m / 50) + 2;
  // The seed depends only on W and H, so every step repeats the same draws. A square chosen at one
  // P therefore stays chosen at any larger P.
  ScopedRandSeed seed(static_cast<uint32_t>(m / 50 + 1) *
                      (static_cast<uint32_t>(W) + static_cast<uint32_t>(H)));
  TComplexRegion builder;
  for (int32_t x = 0; x < W; x += s) {
    for (int32_t y = 0; y < H; y += s) {
      if (Random(100) < P) builder.AddRect(x, y, x + s, y + s);
    }
  }
  CopyThroughBuilder(work, image, builder);
}

void BlindVertically(KV_EFFECT_ARGS) {
  // Slats repeat every 2n pixels and grow from their centres x + n by a on each side. At P = 100,
  // a = n and the slats meet. With W = 800, n = 21.
  const int32_t n = W / 40 + 1;
  const int32_t a = MulDiv(n, P, 100);
  TComplexRegion builder;
  for (int32_t x = 0; x < W; x += 2 * n) builder.AddRect(x + n - a, 0, x + n + a, H);
  CopyThroughBuilder(work, image, builder);
}

void BlindHorizontally(KV_EFFECT_ARGS) {
  const int32_t n = H / 40 + 1;
  const int32_t a = MulDiv(n, P, 100);
  TComplexRegion builder;
  for (int32_t y = 0; y < H; y += 2 * n) builder.AddRect(0, y + n - a, W, y + n + a);
  CopyThroughBuilder(work, image, builder);
}

void UnevenBlindFromLeft(KV_EFFECT_ARGS) {
  // With X <= 0 the loop step would never advance.
  if (X <= 0) return;
  const int32_t a = MulDiv(X, P, 100);
  TComplexRegion builder;
  for (int32_t x = 0; x < W; x += X) builder.AddRect(x, 0, x + a, H);
  CopyThroughBuilder(work, image, builder);
}

void UnevenBlindFromRight(KV_EFFECT_ARGS) {
  if (X <= 0) return;
  const int32_t a = MulDiv(X, P, 100);
  TComplexRegion builder;
  // Cells are counted back from W, so any partial cell lies at the left edge.
  for (int32_t x = W; x > 0; x -= X) builder.AddRect(x - a, 0, x, H);
  CopyThroughBuilder(work, image, builder);
}

void UnevenBlindFromTop(KV_EFFECT_ARGS) {
  if (Y <= 0) return;
  const int32_t a = MulDiv(Y, P, 100);
  TComplexRegion builder;
  for (int32_t y = 0; y < H; y += Y) builder.AddRect(0, y, W, y + a);
  CopyThroughBuilder(work, image, builder);
}

void UnevenBlindFromBottom(KV_EFFECT_ARGS) {
  if (Y <= 0) return;
  const int32_t a = MulDiv(Y, P, 100);
  TComplexRegion builder;
  for (int32_t y = H; y > 0; y -= Y) builder.AddRect(0, y - a, W, y);
  CopyThroughBuilder(work, image, builder);
}

void RectangularShred(KV_EFFECT_ARGS) {
  // Squares are centred in cells of 2n and grow to fill them at P = 100.
  const int32_t n = std::min(W, H) / 10 + 1;
  const int32_t a = MulDiv(n, P, 100);
  TComplexRegion builder;
  for (int32_t x = 0; x < W; x += 2 * n) {
    for (int32_t y = 0; y < H; y += 2 * n) builder.AddRect(x + n - a, y + n - a, x + n + a, y + n + a);
  }
  CopyThroughBuilder(work, image, builder);
}

// Rectangles 145 to 148: strips across the direction of travel plus slats
// that grow along it.
template <bool horizontal, bool forward>
void Rectangles(KV_EFFECT_ARGS) {
  const int32_t extent = horizontal ? X : Y;
  // h is a twentieth of the cross axis. Below 20 pixels it is 0, which would stall the 3h loop,
  // hence the return.
  const int32_t h = (horizontal ? H : W) / 20;
  if (extent <= 0 || h <= 0) return;
  const int32_t a = MulDiv(h, P, 100);
  const int32_t b = MulDiv(extent, P, 100);
  TComplexRegion builder;
  if (horizontal) {
    // Strips start at -h and repeat every 3h. Each is 2a thick, reaching 2h at P = 100 with gaps
    // of h.
    for (int32_t y = -h; y < H; y += 3 * h) builder.AddRect(0, y - a, W, y + a);
    if (forward) {
      for (int32_t x = 0; x < W; x += X) builder.AddRect(x, 0, x + b, H);
    } else {
      for (int32_t x = W; x > 0; x -= X) builder.AddRect(x - b, 0, x, H);
    }
  } else {
    for (int32_t x = -h; x < W; x += 3 * h) builder.AddRect(x - a, 0, x + a, H);
    if (forward) {
      for (int32_t y = 0; y < H; y += Y) builder.AddRect(0, y, W, y + b);
    } else {
      for (int32_t y = H; y > 0; y -= Y) builder.AddRect(0, y - b, W, y);
    }
  }
  CopyThroughBuilder(work, image, builder);
}

void CircularShred(KV_EFFECT_ARGS) {
  const int32_t s = std::min(W, H) / 10 + 1;
  // At P = 100 the radius is 1.5s. That exceeds the cell's half-diagonal of about 1.41s, so the
  // circles cover the corners between them.
  const int32_t r = MulDiv(3 * s, P, 200);
  std::vector<Rect> parts;
  for (int32_t x = 0; x < W; x += 2 * s) {
    for (int32_t y = 0; y < H; y += 2 * s) parts.push_back({x + s - r, y + s - r, x + s + r, y + s + r});
  }
  CopyThroughRegion(work, image, Region::UnionOfEllipses(parts));
}

void DiamondShred(KV_EFFECT_ARGS) {
  const int32_t s = std::min(W, H) / 10 + 1;
  // At P = 100 the diamond's half-diagonal is 2s, which reaches the cell corners at L1 distance s
  // + s, so the diamonds cover the screen.
  const int32_t b = MulDiv(s, P, 50);
  std::vector<Point> centres;
  for (int32_t x = s; x - s < W; x += 2 * s) {
    for (int32_t y = s; y - s < H; y += 2 * s) centres.push_back({x, y});
  }
  CopyThroughRegion(work, image, Region::UnionOfPolygonCopies({{-b, 0}, {0, -b}, {b, 0}, {0, b}}, centres));
}

}  // namespace

void AddGridEffects(EffectProcTable& t) {
  SetEffect<TriangularShred>(t, 120);
  SetEffect<RandomSquares>(t, 129);
  SetEffect<BlindVertically>(t, 138);
  SetEffect<BlindHorizontally>(t, 139);
  SetEffect<UnevenBlindFromLeft>(t, 140);
  SetEffect<UnevenBlindFromRight>(t, 141);
  SetEffect<UnevenBlindFromTop>(t, 142);
  SetEffect<UnevenBlindFromBottom>(t, 143);
  SetEffect<RectangularShred>(t, 144);
  SetEffect<Rectangles<true, true>>(t, 145);
  SetEffect<Rectangles<true, false>>(t, 146);
  SetEffect<Rectangles<false, true>>(t, 147);
  SetEffect<Rectangles<false, false>>(t, 148);
  SetEffect<CircularShred>(t, 152);
  SetEffect<DiamondShred>(t, 164);
}

}  // namespace kv
