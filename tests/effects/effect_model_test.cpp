// A plain pixel-by-pixel model of every effect, written from the effects'
// geometry without the raster and region layer, compared with the effect
// procedures on odd sizes and many progress values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "saver/effects/effect.h"
#include "tests/effects/effect_test_support.h"

namespace kv {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int32_t Md(int64_t a, int64_t b, int64_t c) {
  // Worked 64-bit, so products of screen sizes and progress cannot overflow; Md(256, 37, 100) is
  // 9472 / 100 = 94 remainder 72, and 144 >= 100 rounds it up to 95.
  const int64_t num = a * b;
  int64_t q = num / c;
  const int64_t r = num % c;
  // Truncating division rounds toward zero, so a remainder of at least half moves one step away
  // from zero in the sign of the true quotient: Md(-5, 1, 2) goes from -2 to -3.
  if (2 * std::llabs(r) >= std::llabs(c)) q += ((num < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int32_t>(q);
}

// Linear congruential generator modelling the saver's random numbers, so jittered regions can be
// drawn with the same values.
struct Rng {
  uint32_t seed;
  int32_t Next(int32_t n) {
    // Next advances the seed even for n = 0, which then returns 0; that keeps one draw per band
    // when there is no jitter.
    seed = seed * 134775813u + 1u;
    // Takes the high 32 bits of seed * n, so the result lies in [0, n) for positive n.
    return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(n)) >> 32);
  }
};

using Area = std::function<bool(int32_t, int32_t)>;

// Half-open box: left and top included, right and bottom excluded.
Area RectArea(int64_t l, int64_t t, int64_t r, int64_t b) {
  return [=](int32_t x, int32_t y) { return x >= l && x < r && y >= t && y < b; };
}

// Union of half-open boxes given as left, top, right, bottom; a box with right <= left or bottom
// <= top covers nothing.
Area RectsArea(std::vector<std::array<int64_t, 4>> rects) {
  return [rects = std::move(rects)](int32_t x, int32_t y) {
    for (const auto& r : rects)
      if (x >= r[0] && x < r[2] && y >= r[1] && y < r[3]) return true;
    return false;
  };
}

// Winding number of the pixel centre.
Area PolyArea(std::vector<std::pair<int64_t, int64_t>> p) {
  // Casts a ray rightward from the pixel centre and adds the direction of every edge it crosses.
  // Any non-zero total counts as inside, so the polygon may wind either way.
  return [p = std::move(p)](int32_t x, int32_t y) {
    const double px = x + 0.5, py = y + 0.5;
    int winding = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const auto [x0, y0] = p[i];
      const auto [x1, y1] = p[(i + 1) % p.size()];
      // An edge counts only if exactly one end is at or below the ray, so a vertex lying on it is
      // counted once and horizontal edges never.
      if ((y0 <= py) == (y1 <= py)) continue;
      const double cx = x0 + (py - y0) * static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0);
      if (cx > px) winding += y1 > y0 ? 1 : -1;
    }
    return winding != 0;
  };
}

// The box (an inverted one put right first) with corners rounded by an
// ew x eh ellipse limited to the box; the pixel centre decides.
Area RoundRectArea(int64_t l, int64_t t, int64_t r, int64_t b, int64_t ew, int64_t eh) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // Half-widths of the corner ellipse, never more than half the box, so a 2W-wide ellipse on a
  // narrower box makes a full half-ellipse end.
  const double a = std::min<double>(std::llabs(ew), static_cast<double>(r - l)) / 2;
  const double c = std::min<double>(std::llabs(eh), static_cast<double>(b - t)) / 2;
  return [=](int32_t x, int32_t y) {
    const double px = x + 0.5, py = y + 0.5;
    if (px < l || px >= r || py < t || py >= b) return false;
    // Distance of the centre beyond the straight middle part of each side; zero on either axis
    // means the pixel lies in the cross where no corner rounding applies.
    const double dx = px < l + a ? l + a - px : (px > r - a ? px - (r - a) : 0);
    const double dy = py < t + c ? t + c - py : (py > b - c ? py - (b - c) : 0);
    if (dx == 0 || dy == 0) return true;
    return (dx / a) * (dx / a) + (dy / c) * (dy / c) <= 1;
  };
}

// Any pixel inside at least one part; an empty list covers nothing.
Area AnyOf(std::vector<Area> parts) {
  return [parts = std::move(parts)](int32_t x, int32_t y) {
    for (const Area& a : parts)
      if (a(x, y)) return true;
    return false;
  };
}
Area Union(Area a, Area b) {
  return [=](int32_t x, int32_t y) { return a(x, y) || b(x, y); };
}
Area Intersect(Area a, Area b) {
  return [=](int32_t x, int32_t y) { return a(x, y) && b(x, y); };
}
// With the full screen as one side, Xor gives the complement of the other area within the picture.
Area Xor(Area a, Area b) {
  return [=](int32_t x, int32_t y) { return a(x, y) != b(x, y); };
}

// Bars, shreds and speckles: the family, the extents A = ax * X and B = by * Y,
// and the kinds of the rows and the columns pass.
enum Family { kBars, kShred, kSpeckle };
// Table entry that maps an effect number to its family, to extent multipliers of 0, 1 or 2 (2 lets
// bars run over the screen twice) and to a row and column pass kind, 0 meaning no pass.
struct Banded {
  int32_t n;
  Family family;
  int32_t ax, by, rows, columns;
};
// Looked up first in Run, so these numbers never reach its switch.
constexpr Banded kBanded[] = {
    {63, kBars, 2, 0, 1, 0},     {64, kBars, 2, 0, 2, 0},     {65, kBars, 2, 0, 4, 0},
    {66, kBars, 2, 0, 5, 0},     {67, kBars, 1, 0, 3, 0},     {68, kShred, 1, 0, 1, 0},
    {69, kShred, 1, 0, 2, 0},    {70, kShred, 1, 0, 3, 0},    {71, kShred, 1, 0, 4, 0},
    {74, kBars, 0, 2, 0, 1},     {75, kBars, 0, 2, 0, 2},     {76, kBars, 0, 2, 0, 4},
    {77, kBars, 0, 2, 0, 5},     {78, kBars, 0, 1, 0, 3},     {79, kShred, 0, 1, 0, 1},
    {80, kShred, 0, 1, 0, 2},    {81, kShred, 0, 1, 0, 3},    {82, kShred, 0, 1, 0, 4},
    {89, kBars, 2, 2, 1, 1},     {90, kBars, 2, 2, 1, 2},     {91, kBars, 2, 2, 2, 1},
    {92, kBars, 2, 2, 2, 2},     {93, kBars, 2, 2, 4, 4},     {94, kBars, 2, 2, 4, 5},
    {95, kBars, 2, 2, 5, 4},     {96, kBars, 2, 2, 5, 5},     {97, kBars, 1, 1, 1, 3},
    {98, kBars, 1, 1, 2, 3},     {99, kBars, 1, 1, 3, 1},     {100, kBars, 1, 1, 3, 2},
    {101, kBars, 1, 1, 3, 3},    {103, kShred, 1, 1, 1, 1},   {104, kShred, 1, 1, 1, 2},
    {105, kShred, 1, 1, 2, 1},   {106, kShred, 1, 1, 2, 2},   {107, kShred, 1, 1, 1, 3},
    {108, kShred, 1, 1, 2, 3},   {109, kShred, 1, 1, 3, 1},   {110, kShred, 1, 1, 3, 2},
    {111, kShred, 1, 1, 3, 3},   {112, kShred, 1, 1, 4, 4},   {125, kSpeckle, 1, 1, 1, 0},
    {126, kSpeckle, 1, 1, 2, 0}, {127, kSpeckle, 1, 1, 0, 1}, {128, kSpeckle, 1, 1, 0, 2},
};

// One step of effect n drawn pixel by pixel.
class Model {
 public:
  // image is held by reference and must outlive the model; the seed starts the model's own jitter
  // generator.
  Model(const Bitmap32& old, const Bitmap32& image, int32_t P, uint32_t seed)
      : work_(old), image_(image), W(old.Width()), H(old.Height()), P(P), rng_{seed} {
    // The longer side follows P percent and the other keeps the aspect ratio: 37 x 23 at P = 50
    // gives X = 19 and Y = Md(19, 23, 37) = 12.
    if (W >= H) {
      X = Md(W, P, 100);
      Y = Md(X, H, W);
    } else {
      Y = Md(H, P, 100);
      X = Md(Y, W, H);
    }
  }

  const Bitmap32& Work() const { return work_; }
  // Seed after the jitter draws, compared with the saver's global seed after the real effect.
  uint32_t Seed() const { return rng_.seed; }
  // Region effects: the area copied through, and whether its edges are curves
  // or slopes (which region libraries may place a pixel apart).
  const std::vector<bool>& Mask() const { return mask_; }
  bool Sloped() const { return sloped_; }

  void Run(int32_t n);  // works in 64 bits with its own W, H, X and Y

 private:
  // Reads work_, so within one Run it sees pixels an earlier step already changed.
  uint32_t Old(int32_t x, int32_t y) const { return work_.Pixel(x, y); }
  bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < W && y < H; }

  void Copy(int64_t dx, int64_t dy, int64_t w, int64_t h, int64_t sx, int64_t sy) {
    CopyFrom(image_, dx, dy, w, h, sx, sy);
  }
  // Copies from a snapshot of work_, so overlapping moves such as the pushes read the picture as
  // it was before this step rather than pixels already overwritten.
  void SelfCopy(int64_t dx, int64_t dy, int64_t w, int64_t h, int64_t sx, int64_t sy) {
    const Bitmap32 before = work_;
    CopyFrom(before, dx, dy, w, h, sx, sy);
  }
  // Each pixel is clipped on both the destination and the source, so negative or oversized
  // rectangles simply lose their off-screen part.
  void CopyFrom(const Bitmap32& src, int64_t dx, int64_t dy, int64_t w, int64_t h, int64_t sx, int64_t sy) {
    for (int64_t j = 0; j < h; ++j)
      for (int64_t i = 0; i < w; ++i)
        if (Inside(dx + i, dy + j) && Inside(sx + i, sy + j))
          work_.SetPixel(static_cast<int32_t>(dx + i), static_cast<int32_t>(dy + j),
                         src.Pixel(static_cast<int32_t>(sx + i), static_cast<int32_t>(sy + j)));
  }
  void Stretch(int64_t dx, int64_t dy, int64_t dw, int64_t dh, int64_t sx, int64_t sy, int64_t sw,
               int64_t sh) {
    StretchFrom(image_, dx, dy, dw, dh, sx, sy, sw, sh);
  }
  void SelfStretch(int64_t dx, int64_t dy, int64_t dw, int64_t dh, int64_t sx, int64_t sy, int64_t sw,
                   int64_t sh) {
    const Bitmap32 before = work_;
    StretchFrom(before, dx, dy, dw, dh, sx, sy, sw, sh);
  }
  // Destination pixel j of an axis (counted from the origin, leftward or
  // upward for a negative extent) samples the source under its centre.
  static std::pair<int64_t, int64_t> Axis(int64_t j, int64_t d, int64_t dn, int64_t s, int64_t sn) {
    // k is the source index under the centre of destination pixel j: for 4 destination pixels over
    // 2 source pixels, j = 0..3 give k = 0, 0, 1, 1.
    const int64_t n = std::llabs(dn), m = std::llabs(sn);
    const int64_t k = (2 * j + 1) * m / (2 * n);
    // A negative extent runs leftward or upward from d - 1 (or s - 1), mirroring the copy.
    return {dn > 0 ? d + j : d - 1 - j, sn > 0 ? s + k : s - 1 - k};
  }
  void StretchFrom(const Bitmap32& src, int64_t dx, int64_t dy, int64_t dw, int64_t dh, int64_t sx,
                   int64_t sy, int64_t sw, int64_t sh) {
    // Any zero extent draws nothing, which also keeps Axis from dividing by zero.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    for (int64_t j = 0; j < std::llabs(dh); ++j) {
      const auto [ty, fy] = Axis(j, dy, dh, sy, sh);
      for (int64_t i = 0; i < std::llabs(dw); ++i) {
        const auto [tx, fx] = Axis(i, dx, dw, sx, sw);
        if (Inside(tx, ty) && Inside(fx, fy))
          work_.SetPixel(static_cast<int32_t>(tx), static_cast<int32_t>(ty),
                         src.Pixel(static_cast<int32_t>(fx), static_cast<int32_t>(fy)));
      }
    }
  }

  // Records the mask and whether its edges are sloped, for the comparison's edge tolerance, and
  // copies the new picture into the area.
  void Clip(const Area& area, bool sloped = false) {
    sloped_ = sloped;
    // One flag per pixel, in rows of W, replacing the mask of any earlier Clip.
    mask_.assign(static_cast<size_t>(W) * static_cast<size_t>(H), false);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        if (area(x, y)) {
          mask_[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] = true;
          work_.SetPixel(x, y, image_.Pixel(x, y));
        }
  }
  void Rects(const std::vector<std::array<int64_t, 4>>& rects) { Clip(RectsArea(rects)); }

  void Blend(int32_t progress, int64_t l, int64_t t, int64_t w, int64_t h) {
    // Weight in 256ths: progress 100 gives 256, so every byte lands exactly on the new value.
    const int32_t a = Md(256, progress, 100);
    for (int64_t y = t; y < t + h; ++y)
      for (int64_t x = l; x < l + w; ++x) {
        if (!Inside(x, y)) continue;
        const uint32_t o = Old(static_cast<int32_t>(x), static_cast<int32_t>(y));
        const uint32_t i = image_.Pixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
        uint32_t out = o & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          const int32_t wb = (o >> shift) & 0xFF, ib = (i >> shift) & 0xFF;
          // The floor matches the effect's rounding toward minus infinity for negative
          // differences, not integer division's truncation.
          const int32_t v = wb + static_cast<int32_t>(std::floor((ib - wb) * a / 256.0));
          out |= static_cast<uint32_t>(v) << shift;
        }
        work_.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), out);
      }
  }

  void AddToColumn(int64_t x, int32_t v) {
    // Columns off the picture are skipped, so a strip partly off screen shades only its visible
    // lines.
    if (x < 0 || x >= W) return;
    for (int32_t y = 0; y < H; ++y) AddToPixel(static_cast<int32_t>(x), y, v);
  }
  void AddToRow(int64_t y, int32_t v) {
    if (y < 0 || y >= H) return;
    for (int32_t x = 0; x < W; ++x) AddToPixel(x, static_cast<int32_t>(y), v);
  }
  void AddToPixel(int32_t x, int32_t y, int32_t v) {
    const uint32_t p = Old(x, y);
    uint32_t out = p & 0xFF000000u;
    // Only the three colour bytes are shifted and clamped to 0..255; alpha comes from the old
    // pixel.
    for (int shift = 0; shift < 24; shift += 8)
      out |= static_cast<uint32_t>(std::clamp(static_cast<int32_t>((p >> shift) & 0xFF) + v, 0, 255))
             << shift;
    work_.SetPixel(x, y, out);
  }
  void ShadeColumns(int32_t amount, int64_t left, int32_t count) {
    // Fewer than two lines or a zero amount leaves the strip untouched.
    if (count <= 1 || amount == 0) return;
    const int32_t half = count / 2;
    int32_t v = -amount;
    // When the amount exceeds half the count, the shading changes by amount / half per column and
    // reverses after the middle column.
    if (amount > half) {
      int32_t step = amount / half;
      for (int32_t i = 1; i <= count; ++i) {
        AddToColumn(left + i - 1, v);
        v += step;
        if (i == half) step = -step;
      }
    } else {
      // Otherwise the shading changes by one every half / amount columns: 10 columns with amount 2
      // give -2, -2, -1, -1, 0, 0, -1, -1, -2, -2.
      const int32_t every = half / amount;
      int32_t next = every;
      for (int32_t i = 1; i <= count; ++i) {
        AddToColumn(left + i - 1, v);
        if (i == next) {
          next += every;
          v += i < half ? 1 : -1;
        }
      }
    }
  }
  void ShadeRows(int32_t amount, int64_t top, int32_t count) {
    if (count <= 1 || amount == 0) return;
    const int32_t half = count / 2;
    // Both regimes folded together: one step per row of amount / half, or one unit every half /
    // amount rows.
    const int32_t every = half < amount ? 1 : half / amount;
    const int32_t step = half < amount ? amount / half : 1;
    int32_t v = -amount;
    int32_t next = every;
    for (int32_t k = 1; k <= count; ++k) {
      // Walks from the bottom row of the strip upward, so the profile is the mirror of the column
      // one.
      AddToRow(top + count - k, v);
      if (k == next) {
        v += k < half ? step : -step;
        next += every;
      }
    }
  }

  // The rolls: a mirrored strip of r columns (rows) at the leading edge, the
  // part behind it copied, the strip shaded.
  void Roll(bool rows, bool from_end) {
    const int64_t size = rows ? H : W, edge = rows ? Y : X;
    // The strip is a tenth of the side, cut to the edge when less has rolled, or to half of what
    // remains near the end. With a side of 100, an edge of 5 gives 5 and an edge of 95 gives 2.
    int64_t r = size / 10;
    if (edge < r) {
      r = edge;
    } else if (size - edge < 2 * r) {
      r = (size - edge) / 2;
    }
    auto lines = [&](int64_t to, int64_t from, int64_t count) {
      if (rows) {
        Copy(0, to, W, count, 0, from);
      } else {
        Copy(to, 0, count, H, from, 0);
      }
    };
    const int64_t e = size - edge;
    for (int64_t i = 0; i < r; ++i) {
      if (from_end) {
        // Rolling from the end, the strip's lines take the r lines before it, e - 2r - 1 onward,
        // in reverse order.
        lines(e - 1 - i, e - 2 * r - 1 + i, 1);
      } else {
        // From the start, strip line edge + r - 1 - i takes line edge + r + i, so the strip shows
        // the next r lines mirrored.
        lines(edge + r - 1 - i, edge + r + i, 1);
      }
    }
    // The part already rolled past, edge lines at the leading side, shows the new picture
    // unchanged.
    lines(from_end ? e : 0, from_end ? e : 0, edge);
    const int64_t strip = from_end ? e - r : edge;
    if (rows) {
      ShadeRows(48, strip, static_cast<int32_t>(r));
    } else {
      ShadeColumns(48, strip, static_cast<int32_t>(r));
    }
  }

  using RectList = std::vector<std::array<int64_t, 4>>;

  RectList BarsRects(int64_t A, int64_t B, int32_t k, int32_t m) const {
    RectList out;
    // Bar thickness; bars are laid every 2t so they fill half the lines while A is within the
    // side.
    const int64_t t = std::min(W, H) / 50 + 1;
    // First half: kinds 1 and 5 come from the right or bottom, 2 and 4 from the left or top, and 3
    // alternates both sides on interleaved lines.
    if (A <= W) {
      for (int64_t y = 0; y < H + t; y += 2 * t) {
        if (k == 1 || k == 5) out.push_back({W - A, y, W, y + t});
        if (k == 2 || k == 4) out.push_back({0, y, A, y + t});
        if (k == 3) {
          out.push_back({0, y + t, A, y + 2 * t});
          out.push_back({W - A, y, W, y + t});
        }
      }
    } else {
      // Second half (A past the side): each step fills the earlier gap with a full-width bar and
      // adds a bar growing from 2W - A or to A - W. Kinds 1 and 4 take the right side here, so 4
      // goes left then right and 5 right then left.
      for (int64_t y = t; y < H + t; y += 2 * t) {
        if (k == 1 || k == 4) out.push_back({2 * W - A, y, W, y + t});
        if (k == 2 || k == 5) out.push_back({0, y, A - W, y + t});
        out.push_back({0, y - t, W, y});
      }
    }
    if (B <= H) {
      for (int64_t x = 0; x < W + t; x += 2 * t) {
        if (m == 1 || m == 5) out.push_back({x, H - B, x + t, H});
        if (m == 2 || m == 4) out.push_back({x, 0, x + t, B});
        if (m == 3) {
          out.push_back({x, H - B, x + t, H});
          out.push_back({x + t, 0, x + 2 * t, B});
        }
      }
    } else {
      for (int64_t x = t; x < W + t; x += 2 * t) {
        if (m == 1 || m == 4) out.push_back({x, 2 * H - B, x + t, H});
        if (m == 2 || m == 5) out.push_back({x, 0, x + t, B - H});
        out.push_back({x - t, 0, x, H});
      }
    }
    return out;
  }

  void Shred(int64_t A, int64_t B, int32_t k, int32_t m) {
    RectList out;
    // Bands are t thick, and each is made t plus the remainder long, so the bands overlap and the
    // last one reaches the far edge.
    const int64_t t = std::min(W, H) / 200 + 1, rw = W % t, rh = H % t;
    if (k != 0) {
      // Jitter of a tenth of the side while the extent is short of it, and none at the full
      // extent, so the effect ends on a clean edge.
      const int32_t j = A < W ? W / 10 : 0;
      for (int64_t y = 0; y < H; y += t) {
        // Each band reaches A - j plus a draw below 2j, so its length lies in [A - j, A + j); a
        // draw is made even when j is 0.
        const int64_t r = A - j + rng_.Next(2 * j), b = y + t + rh, q = r / 2;
        if (k == 1) out.push_back({W - r, y, W, b});
        if (k == 2) out.push_back({0, y, r, b});
        // Kind 3 grows both ways from the middle with half the length, and kind 4 comes in from
        // both edges with half the length each.
        if (k == 3) {
          out.push_back({W / 2 - q, y, W / 2, b});
          out.push_back({W / 2, y, W / 2 + q, b});
        }
        if (k == 4) {
          out.push_back({W - q, y, W, b});
          out.push_back({0, y, q, b});
        }
      }
    }
    if (m != 0) {
      const int32_t j = B < H ? H / 10 : 0;
      for (int64_t x = 0; x < W; x += t) {
        // Column bands draw after all row bands, in the same order as the effect draws, so the
        // seeds stay in step.
        const int64_t r = B - j + rng_.Next(2 * j), b = x + t + rw, q = r / 2;
        if (m == 1) out.push_back({x, H - r, b, H});
        if (m == 2) out.push_back({x, 0, b, r});
        if (m == 3) {
          out.push_back({x, H / 2 - q, b, H / 2});
          out.push_back({x, H / 2, b, H / 2 + q});
        }
        if (m == 4) {
          out.push_back({x, H - q, b, H});
          out.push_back({x, 0, b, q});
        }
      }
    }
    Rects(out);
  }

  void Speckle(int64_t A, int64_t B, int32_t k, int32_t m) {
    RectList out;
    auto shown = [this](int32_t i, int32_t near) {
      // Cell i beyond the edge shows when a draw below i hits 0, or 0 or 1 within the near cells:
      // with odds 2 / i, or 1 / i further out. The first cell always shows.
      const int32_t r = rng_.Next(i);
      return i <= near ? r <= 1 : r == 0;
    };
    if (k != 0) {
      // For a width of 100: z = 10, cell size c = 2, n = 5 cells ahead and near = 30 / 8 = 3. At
      // the full extent z is 0, so n is 0 and no stray cells remain.
      const int32_t z = A < W ? W / 10 : 0, c = std::max(z / 20, 2), n = z / c, near = (3 * z) / (4 * c);
      // Lines advance by half a cell, so the cells of successive lines overlap.
      for (int64_t y = 0; y < H; y += c / 2) {
        if (k == 1) {
          out.push_back({W - A, y, W, y + c});
          // Cells are visited from the farthest in, so the draws keep the effect's order.
          for (int32_t i = n; i >= 1; --i)
            if (shown(i, near)) out.push_back({W - A - i * c, y, W - A - i * c + c, y + c});
        } else {
          out.push_back({0, y, A, y + c});
          for (int32_t i = n; i >= 1; --i)
            if (shown(i, near)) out.push_back({A + (i - 1) * c, y, A + i * c, y + c});
        }
      }
    }
    if (m != 0) {
      const int32_t z = B < H ? H / 10 : 0, c = std::max(z / 20, 2), n = z / c, near = (3 * z) / (4 * c);
      for (int64_t x = 0; x < W; x += c / 2) {
        if (m == 1) {
          out.push_back({x, H - B, x + c, H});
          for (int32_t i = n; i >= 1; --i)
            if (shown(i, near)) out.push_back({x, H - B - i * c, x + c, H - B - i * c + c});
        } else {
          out.push_back({x, 0, x + c, B});
          for (int32_t i = n; i >= 1; --i)
            if (shown(i, near)) out.push_back({x, B + (i - 1) * c, x + c, B + i * c});
        }
      }
    }
    Rects(out);
  }

  using Points = std::vector<std::pair<int64_t, int64_t>>;

  static Points Turned(Points points, int64_t cx, int64_t cy, double angle) {
    for (auto& [x, y] : points) {
      const double dx = static_cast<double>(x - cx), dy = static_cast<double>(y - cy);
      // Rotates about (cx, cy) and rounds each coordinate with the current rounding mode,
      // round-to-nearest by default.
      x = cx + static_cast<int64_t>(std::nearbyint(dx * std::cos(angle) - dy * std::sin(angle)));
      y = cy + static_cast<int64_t>(std::nearbyint(dx * std::sin(angle) + dy * std::cos(angle)));
    }
    return points;
  }

  void Pivot(int32_t px, int32_t py, double degrees) {
    // Delegates the rotation to the test support's reference rotation, with the angle in radians.
    work_ = test::ReferenceRotate(work_, image_, px, degrees * std::numbers::pi / 180, py);
  }

  Bitmap32 work_;
  // Held by reference; the Bitmap32 given to the constructor must stay alive while the model runs.
  const Bitmap32& image_;
  // Empty until Clip runs, and only read in the comparison when Sloped() is true.
  std::vector<bool> mask_;
  bool sloped_ = false;

 public:
  // Public so the comparison can check the saver's extents against the model's.
  const int32_t W, H, P;
  int32_t X = 0, Y = 0;

 private:
  Rng rng_;
};

void Model::Run(int32_t n) {
  const int64_t W = this->W, H = this->H, X = this->X, Y = this->Y;
  const Area full = RectArea(0, 0, W, H);
  auto poly = [](Points p) { return PolyArea(std::move(p)); };
  // Banded effects are drawn from the table and end Run at the first match.
  for (const Banded& b : kBanded) {
    if (b.n != n) continue;
    // A multiplier of 2 lets A and B reach twice the side, which drives the bars' second half.
    const int64_t A = b.ax * X, B = b.by * Y;
    if (b.family == kBars) Rects(BarsRects(A, B, b.rows, b.columns));
    if (b.family == kShred) Shred(A, B, b.rows, b.columns);
    if (b.family == kSpeckle) Speckle(A, B, b.rows, b.columns);
    return;
  }
  switch (n) {
    case 1:
      Blend(P, 0, 0, W, H);
      break;
    case 2: {
      // Up to 50 the old picture is enlarged out of the screen, and above 50 the new one is shrunk
      // back in.
      const bool low = P <= 50;
      // The zoom factor in percent runs from 180 at P = 0 to 98 at P = 50 and back to 180 at P =
      // 100.
      const int64_t k = low ? 180 - Md(P, 82, 50) : Md(P - 100, 82, 50) + 180;
      const int64_t ex = low ? X : W - X, ey = low ? Y : H - Y;
      const int64_t xs = Md(ex, k, 100), ys = Md(ey, k, 100);
      // Central source box of at least 2 x 2, stretched to a destination that extends 2xs beyond
      // each side.
      const int64_t sw = std::max<int64_t>(W - 2 * xs, 2), sh = std::max<int64_t>(H - 2 * ys, 2);
      bool from_work = low;
      // Between 41 and 59 the centre first fades at progress 5 * P - 200 (5 to 95), and the
      // stretch then reads that blended picture.
      if (P > 40 && P < 60) {
        Blend(5 * P - 200, xs, ys, sw, sh);
        from_work = true;
      }
      if (from_work) {
        SelfStretch(-2 * xs, -2 * ys, W + 4 * xs, H + 4 * ys, xs, ys, sw, sh);
      } else {
        Stretch(-2 * xs, -2 * ys, W + 4 * xs, H + 4 * ys, xs, ys, sw, sh);
      }
      break;
    }
    case 3: {
      // Its own generator seeded from W + H, so this dissolve leaves the saver's global seed
      // alone; one draw per pixel, rows from the bottom up.
      Rng r{static_cast<uint32_t>(W + H)};
      for (int32_t y = this->H - 1; y >= 0; --y)
        for (int32_t x = 0; x < this->W; ++x)
          if (r.Next(100) < P) work_.SetPixel(x, y, image_.Pixel(x, y));
      break;
    }
    case 4:
      // The whole new picture squeezed into the rightmost X columns.
      Stretch(W - X, 0, X, H, 0, 0, W, H);
      break;
    case 5:
      Stretch(0, 0, X, H, 0, 0, W, H);
      break;
    case 6:
      // Slides the whole new picture in from the right; its part past the screen is clipped away.
      Copy(W - X, 0, W, H, 0, 0);
      break;
    case 7:
      Copy(X - W, 0, W, H, 0, 0);
      break;
    case 8:
      Copy(0, 0, X, H, 0, 0);
      break;
    case 9:
      Copy(W - X, 0, X, H, W - X, 0);
      break;
    case 10:
      // The first X columns of the new picture stretched over 2W - X columns, so the visible part
      // shrinks to a 1:1 copy as X reaches W.
      Stretch(0, 0, 2 * W - X, H, 0, 0, X, H);
      break;
    case 11:
      Stretch(X - W, 0, 2 * W - X, H, W - X, 0, X, H);
      break;
    case 12:
      // The central X columns stretched over 3W - 2X columns starting X - W left of the screen,
      // keeping the zoom centred.
      Stretch(X - W, 0, 3 * W - 2 * X, H, (W - X) / 2, 0, X, H);
      break;
    case 13:
      Stretch((W - X) / 2, 0, X, H, 0, 0, W, H);
      break;
    case 14:
      Copy((W - X) / 2, 0, X, H, (W - X) / 2, 0);
      break;
    case 15:
      Copy(0, 0, X / 2, H, 0, 0);
      Copy(W - X / 2, 0, X / 2, H, W - X / 2, 0);
      break;
    case 16:
      Stretch(0, 0, X / 2, H, 0, 0, W / 2, H);
      Stretch(W - X / 2, 0, X / 2, H, W / 2, 0, W / 2, H);
      break;
    case 17:
      Roll(false, false);
      break;
    case 18:
      Roll(false, true);
      break;
    case 19:
      Copy(0, 0, X, H, 0, 0);
      // New picture up to X, then at most the next tenth of its width stretched over the rest of
      // the screen.
      Stretch(X, 0, W - X, H, X, 0, std::min(W - X, W / 10), H);
      break;
    case 20: {
      // Mirror of the previous case: the new picture right of W - X, and the tenth before that
      // stretched across the left part.
      const int64_t e = W - X, s = std::max<int64_t>(e - W / 10, 0);
      Copy(e, 0, X, H, e, 0);
      Stretch(0, 0, e, H, s, 0, e - s, H);
      break;
    }
    case 21:
      Stretch(0, H - Y, W, Y, 0, 0, W, H);
      break;
    case 22:
      Stretch(0, 0, W, Y, 0, 0, W, H);
      break;
    case 23:
      Copy(0, H - Y, W, H, 0, 0);
      break;
    case 24:
      Copy(0, Y - H, W, H, 0, 0);
      break;
    case 25:
      Copy(0, 0, W, Y, 0, 0);
      break;
    case 26:
      Copy(0, H - Y, W, Y, 0, H - Y);
      break;
    case 27:
      Stretch(0, 0, W, 2 * H - Y, 0, 0, W, Y);
      break;
    case 28:
      Stretch(0, Y - H, W, 2 * H - Y, 0, H - Y, W, Y);
      break;
    case 29:
      Stretch(0, Y - H, W, 3 * H - 2 * Y, 0, (H - Y) / 2, W, Y);
      break;
    case 30:
      Stretch(0, (H - Y) / 2, W, Y, 0, 0, W, H);
      break;
    case 31:
      Copy(0, (H - Y) / 2, W, Y, 0, (H - Y) / 2);
      break;
    case 32:
      Copy(0, 0, W, Y / 2, 0, 0);
      Copy(0, H - Y / 2, W, Y / 2, 0, H - Y / 2);
      break;
    case 33:
      Stretch(0, 0, W, Y / 2, 0, 0, W, H / 2);
      Stretch(0, H - Y / 2, W, Y / 2, 0, H / 2, W, H / 2);
      break;
    case 34:
      Roll(true, false);
      break;
    case 35:
      Roll(true, true);
      break;
    case 36:
      Copy(0, 0, W, Y, 0, 0);
      Stretch(0, Y, W, H - Y, 0, Y, W, std::min(H - Y, H / 10));
      break;
    case 37: {
      const int64_t e = H - Y, s = std::max<int64_t>(e - H / 10, 0);
      Copy(0, e, W, Y, 0, e);
      Stretch(0, 0, W, e, 0, s, W, e - s);
      break;
    }
    case 38:
      Stretch(W - X, H - Y, X, Y, 0, 0, W, H);
      break;
    case 39:
      Stretch(W - X, 0, X, Y, 0, 0, W, H);
      break;
    case 40:
      Stretch(0, 0, X, Y, 0, 0, W, H);
      break;
    case 41:
      Stretch(0, H - Y, X, Y, 0, 0, W, H);
      break;
    case 42:
      Copy(W - X, H - Y, W, H, 0, 0);
      break;
    case 43:
      Copy(W - X, Y - H, W, H, 0, 0);
      break;
    case 44:
      Copy(X - W, Y - H, W, H, 0, 0);
      break;
    case 45:
      Copy(X - W, H - Y, W, H, 0, 0);
      break;
    case 46:
      Copy(0, 0, X, Y, 0, 0);
      break;
    case 47:
      Copy(0, H - Y, X, Y, 0, H - Y);
      break;
    case 48:
      Copy(W - X, H - Y, X, Y, W - X, H - Y);
      break;
    case 49:
      Copy(W - X, 0, X, Y, W - X, 0);
      break;
    case 50:
      Stretch(0, 0, 2 * W - X, 2 * H - Y, 0, 0, X, Y);
      break;
    case 51:
      Stretch(0, Y - H, 2 * W - X, 2 * H - Y, 0, H - Y, X, Y);
      break;
    case 52:
      Stretch(X - W, Y - H, 2 * W - X, 2 * H - Y, W - X, H - Y, X, Y);
      break;
    case 53:
      Stretch(X - W, 0, 2 * W - X, 2 * H - Y, W - X, 0, X, Y);
      break;
    case 54:
      Stretch(X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y, (W - X) / 2, (H - Y) / 2, X, Y);
      break;
    case 55:
      Stretch((W - X) / 2, (H - Y) / 2, X, Y, 0, 0, W, H);
      break;
    case 56:
      Copy((W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2);
      break;
    case 57:
      // A frame X / 2 wide and Y / 2 high from every edge, leaving the centre hole old.
      Clip(Xor(full, RectArea(X / 2, Y / 2, W - X / 2, H - Y / 2)));
      break;
    case 58: {
      const int64_t a = X / 2, b = Y / 2;
      Copy(0, 0, a, b, 0, 0);
      Copy(0, H - b, a, b, 0, H - b);
      Copy(W - a, H - b, a, b, W - a, H - b);
      Copy(W - a, 0, a, b, W - a, 0);
      break;
    }
    case 59: {
      const int64_t a = X / 2, b = Y / 2, w = W / 2, h = H / 2;
      Stretch(0, 0, a, b, 0, 0, w, h);
      Stretch(0, H - b, a, b, 0, h, w, h);
      Stretch(W - a, H - b, a, b, w, h, w, h);
      Stretch(W - a, 0, a, b, w, 0, w, h);
      break;
    }
    case 60: {
      const int64_t a = X / 2, b = Y / 2, w = W / 2, h = H / 2;
      Copy(a - w, 0, w, h, 0, 0);
      Copy(w, b - h, w, h, w, 0);
      Copy(W - a, h, w, h, w, h);
      Copy(0, H - b, w, h, 0, h);
      break;
    }
    case 61:
      // The right end of a 2W-wide ellipse box whose far edge lies at 2X, so a curved edge sweeps
      // across the screen.
      Clip(RoundRectArea(-2 * W, 0, 2 * X, H + 1, 2 * W, 2 * W), true);
      break;
    case 62:
      Clip(RoundRectArea(W - 2 * X, 0, 3 * W, H + 1, 2 * W, 2 * W), true);
      break;
    case 72:
      Clip(RoundRectArea(0, -2 * H, W + 1, 2 * Y, 2 * H, 2 * H), true);
      break;
    case 73:
      Clip(RoundRectArea(0, H - 2 * Y, W + 1, 3 * H, 2 * H, 2 * H), true);
      break;
    case 83:
      Clip(RoundRectArea(-W, -H, 3 * X / 2, 3 * Y / 2, 2 * W, 2 * H), true);
      break;
    case 84:
      Clip(RoundRectArea(W - 3 * X / 2, -H, 2 * W, 3 * Y / 2, 2 * W, 2 * H), true);
      break;
    case 85:
      Clip(RoundRectArea(-W, H - 3 * Y / 2, 3 * X / 2, 2 * H, 2 * W, 2 * H), true);
      break;
    case 86:
      Clip(RoundRectArea(W - 3 * X / 2, H - 3 * Y / 2, 2 * W, 2 * H, 2 * W, 2 * H), true);
      break;
    case 87:
      // Centred rounded box 2X by 2Y whose corners use 9/5 of the extents.
      Clip(RoundRectArea(W / 2 - X, H / 2 - Y, W / 2 + X, H / 2 + Y, 9 * X / 5, 9 * Y / 5), true);
      break;
    case 88:
      Clip(Xor(full, RoundRectArea(X - W / 2, Y - H / 2, 3 * (W / 2) - X, 3 * (H / 2) - Y, 9 * (W - X) / 5,
                                   9 * (H - Y) / 5)),
           true);
      break;
    case 102:
      // Only where bars from the right and bottom cross bars from the left and top.
      Clip(Intersect(RectsArea(BarsRects(2 * X, 2 * Y, 1, 1)), RectsArea(BarsRects(2 * X, 2 * Y, 2, 2))));
      break;
    case 113:
      // Right triangle in the top-left corner with legs 2X and 2Y, so its sloped edge passes the
      // far corner at P = 100.
      Clip(poly({{0, 0}, {2 * X, 0}, {0, 2 * Y}}), true);
      break;
    case 114:
      Clip(poly({{W, 0}, {W - 2 * X, 0}, {W, 2 * Y}}), true);
      break;
    case 115:
      Clip(poly({{0, H}, {2 * X, H}, {0, H - 2 * Y}}), true);
      break;
    case 116:
      Clip(poly({{W, H}, {W - 2 * X, H}, {W, H - 2 * Y}}), true);
      break;
    case 117:
      Clip(Union(poly({{0, H}, {0, 0}, {X, H}}), poly({{W, H}, {W, 0}, {W - X, 0}})), true);
      break;
    case 118:
      Clip(Union(poly({{W, 0}, {0, 0}, {W, Y}}), poly({{W, H}, {0, H}, {0, H - Y}})), true);
      break;
    case 119: {
      const int64_t cx = W / 2, cy = H / 2;
      Clip(Union(Union(poly({{cx, cy}, {0, 0}, {X, 0}}), poly({{cx, cy}, {0, H}, {0, H - Y}})),
                 Union(poly({{cx, cy}, {W, H}, {W - X, H}}), poly({{cx, cy}, {W, 0}, {W, Y}}))),
           true);
      break;
    }
    case 120: {
      // Triangles in cells 2sx by 2sy, whose half-width bx reaches 2sx at P = 100 so neighbours
      // cover the gaps.
      const int64_t sx = W / 10 + 1, sy = H / 10 + 1, bx = Md(sx, P, 50), by = Md(sy, P, 50);
      std::vector<Area> parts;
      for (int64_t x = sx; x - sx < W; x += 2 * sx)
        for (int64_t y = sy; y - sy < H + sy; y += 2 * sy)
          parts.push_back(poly({{x - bx, y - by}, {x, y + by}, {x + bx, y - by}}));
      Clip(AnyOf(std::move(parts)), true);
      break;
    }
    case 121:
      // The angle falls from 90 degrees at P = 0 to 0 at P = 100, pivoting just outside a corner.
      Pivot(-1, this->H, (100 - P) * 90.0 / 100);
      break;
    case 122:
      Pivot(-1, -1, -(100 - P) * 90.0 / 100);
      break;
    case 123:
      Pivot(this->W, this->H, -(100 - P) * 90.0 / 100);
      break;
    case 124:
      Pivot(this->W, -1, (100 - P) * 90.0 / 100);
      break;
    case 129: {
      // Square blocks s wide; for 37 x 23 s is 2 and the generator is seeded with 60. One draw per
      // block, column by column.
      const int64_t m = std::min(W, H), s = 2 * (m / 50) + 2;
      Rng r{static_cast<uint32_t>((m / 50 + 1) * (W + H))};
      RectList out;
      for (int64_t x = 0; x < W; x += s)
        for (int64_t y = 0; y < H; y += s)
          if (r.Next(100) < P) out.push_back({x, y, x + s, y + s});
      Rects(out);
      break;
    }
    case 130:
      // Shifts the old picture right by X from a snapshot, then fills the left X columns with the
      // new picture's rightmost X columns.
      SelfCopy(X, 0, W - X, H, 0, 0);
      Copy(0, 0, X, H, W - X, 0);
      break;
    case 131:
      SelfCopy(0, 0, W - X, H, X, 0);
      Copy(W - X, 0, X, H, 0, 0);
      break;
    case 132:
      // The whole old picture squeezed into W - X columns while the new one pushes in.
      SelfStretch(X, 0, W - X, H, 0, 0, W, H);
      Copy(0, 0, X, H, W - X, 0);
      break;
    case 133:
      SelfStretch(0, 0, W - X, H, 0, 0, W, H);
      Copy(W - X, 0, X, H, 0, 0);
      break;
    case 134:
      SelfCopy(0, Y, W, H - Y, 0, 0);
      Copy(0, 0, W, Y, 0, H - Y);
      break;
    case 135:
      SelfCopy(0, 0, W, H - Y, 0, Y);
      Copy(0, H - Y, W, Y, 0, 0);
      break;
    case 136:
      SelfStretch(0, Y, W, H - Y, 0, 0, W, H);
      Copy(0, 0, W, Y, 0, H - Y);
      break;
    case 137:
      SelfStretch(0, 0, W, H - Y, 0, 0, W, H);
      Copy(0, H - Y, W, Y, 0, 0);
      break;
    case 138: {
      // Bars grow from the centres of 2k-wide cells. For widths below 40, k is 1, and a is 0 below
      // P = 50 and 1 from 50 on, so the cells fill all at once.
      const int64_t k = W / 40 + 1, a = Md(k, P, 100);
      RectList out;
      for (int64_t x = 0; x < W; x += 2 * k) out.push_back({x + k - a, 0, x + k + a, H});
      Rects(out);
      break;
    }
    case 139: {
      const int64_t k = H / 40 + 1, a = Md(k, P, 100);
      RectList out;
      for (int64_t y = 0; y < H; y += 2 * k) out.push_back({0, y + k - a, W, y + k + a});
      Rects(out);
      break;
    }
    case 140:
    case 141: {
      // A zero X would never advance the loop, so that case draws nothing.
      if (X <= 0) break;
      const int64_t a = Md(X, P, 100);
      RectList out;
      if (n == 140) {
        for (int64_t x = 0; x < W; x += X) out.push_back({x, 0, x + a, H});
      } else {
        for (int64_t x = W; x > 0; x -= X) out.push_back({x - a, 0, x, H});
      }
      Rects(out);
      break;
    }
    case 142:
    case 143: {
      if (Y <= 0) break;
      const int64_t a = Md(Y, P, 100);
      RectList out;
      if (n == 142) {
        for (int64_t y = 0; y < H; y += Y) out.push_back({0, y, W, y + a});
      } else {
        for (int64_t y = H; y > 0; y -= Y) out.push_back({0, y - a, W, y});
      }
      Rects(out);
      break;
    }
    case 144: {
      const int64_t k = std::min(W, H) / 10 + 1, a = Md(k, P, 100);
      RectList out;
      for (int64_t x = 0; x < W; x += 2 * k)
        for (int64_t y = 0; y < H; y += 2 * k) out.push_back({x + k - a, y + k - a, x + k + a, y + k + a});
      Rects(out);
      break;
    }
    case 145:
    case 146: {
      const int64_t h = H / 20;
      // Small pictures give h = 0 and draw nothing, as with height 5.
      if (X <= 0 || h <= 0) break;
      const int64_t a = Md(h, P, 100), b = Md(X, P, 100);
      RectList out;
      // Horizontal bands every 3h, starting h above the top, each 2a high, drawn together with the
      // growing vertical bars.
      for (int64_t y = -h; y < H; y += 3 * h) out.push_back({0, y - a, W, y + a});
      if (n == 145) {
        for (int64_t x = 0; x < W; x += X) out.push_back({x, 0, x + b, H});
      } else {
        for (int64_t x = W; x > 0; x -= X) out.push_back({x - b, 0, x, H});
      }
      Rects(out);
      break;
    }
    case 147:
    case 148: {
      const int64_t h = W / 20;
      if (Y <= 0 || h <= 0) break;
      const int64_t a = Md(h, P, 100), b = Md(Y, P, 100);
      RectList out;
      for (int64_t x = -h; x < W; x += 3 * h) out.push_back({x - a, 0, x + a, H});
      if (n == 147) {
        for (int64_t y = 0; y < H; y += Y) out.push_back({0, y, W, y + b});
      } else {
        for (int64_t y = H; y > 0; y -= Y) out.push_back({0, y - b, W, y});
      }
      Rects(out);
      break;
    }
    case 149:
    case 151: {
      const Points corners = {{W / 2 - X / 2, H / 2 - Y / 2},
                              {W / 2 + X / 2, H / 2 - Y / 2},
                              {W / 2 + X / 2, H / 2 + Y / 2},
                              {W / 2 - X / 2, H / 2 + Y / 2}};
      // P * pi / 50 radians, a full turn at P = 100.
      const double angle = P * std::numbers::pi / 50;
      // 149 turns the box about the screen centre; 151 turns it about (X, Y).
      Clip(poly(n == 149 ? Turned(corners, W / 2, H / 2, angle) : Turned(corners, X, Y, angle)), true);
      break;
    }
    case 150: {
      const int64_t cx = W / 2, cy = H / 2;
      const Points star = {{cx - 2 * X, cy},         {cx - X / 2, cy - Y / 2}, {cx, cy - 2 * Y},
                           {cx + X / 2, cy - Y / 2}, {cx + 2 * X, cy},         {cx + X / 2, cy + Y / 2},
                           {cx, cy + 2 * Y},         {cx - X / 2, cy + Y / 2}};
      Clip(poly(Turned(star, cx, cy, P * std::numbers::pi / 50)), true);
      break;
    }
    case 152: {
      // Discs of radius 3s * P / 200, which reaches 1.5s at P = 100, so the discs overlap and
      // cover their 2s cells.
      const int64_t s = std::min(W, H) / 10 + 1, r = Md(3 * s, P, 200);
      std::vector<Area> parts;
      for (int64_t x = 0; x < W; x += 2 * s)
        for (int64_t y = 0; y < H; y += 2 * s)
          parts.push_back(RoundRectArea(x + s - r, y + s - r, x + s + r, y + s + r, 2 * r, 2 * r));
      Clip(AnyOf(std::move(parts)), true);
      break;
    }
    case 153:
      Clip(poly({{0, H / 2 - Y}, {2 * X, H / 2}, {0, H / 2 + Y}}), true);
      break;
    case 154:
      Clip(poly({{W, H / 2 - Y}, {W - 2 * X, H / 2}, {W, H / 2 + Y}}), true);
      break;
    case 155:
      Clip(poly({{W / 2 - X, 0}, {W / 2, 2 * Y}, {W / 2 + X, 0}}), true);
      break;
    case 156:
      Clip(poly({{W / 2 - X, H}, {W / 2, H - 2 * Y}, {W / 2 + X, H}}), true);
      break;
    case 157:
      Clip(Union(poly({{0, H / 2 - Y}, {X, H / 2}, {0, H / 2 + Y}}),
                 poly({{W, H / 2 - Y}, {W - X, H / 2}, {W, H / 2 + Y}})),
           true);
      break;
    case 158:
      Clip(Union(poly({{W / 2 - X, 0}, {W / 2, 2 * Y}, {W / 2 + X, 0}}),
                 poly({{W / 2 - X, H}, {W / 2, H - 2 * Y}, {W / 2 + X, H}})),
           true);
      break;
    case 159:
    case 160: {
      // 159 grows four triangles in from the edge midpoints; 160 starts them at half the screen
      // and shrinks them, keeping the rest.
      const int64_t a = n == 159 ? X / 2 : (W - X) / 2, b = n == 159 ? Y / 2 : (H - Y) / 2;
      const int64_t hw = W / 2, hh = H / 2;
      const Area cross = Union(
          Union(poly({{0, hh - b}, {a, hh}, {0, hh + b}}), poly({{W, hh - b}, {W - a, hh}, {W, hh + b}})),
          Union(poly({{hw - a, 0}, {hw, b}, {hw + a, 0}}), poly({{hw - a, H}, {hw, H - b}, {hw + a, H}})));
      Clip(n == 159 ? cross : Xor(full, cross), true);
      break;
    }
    case 161: {
      const int64_t cx = W / 2, cy = H / 2;
      Clip(Union(Union(poly({{cx, cy}, {0, 0}, {0, Y}}), poly({{cx, cy}, {0, H}, {X, H}})),
                 Union(poly({{cx, cy}, {W, H}, {W, H - Y}}), poly({{cx, cy}, {W, 0}, {W - X, 0}}))),
           true);
      break;
    }
    case 162:
    case 163: {
      const bool vertical = n == 163;
      // Zigzag with vertices every s along the main axis and amplitude a; 12 vertices per side
      // cover 11 tenths of it.
      const int64_t s = (vertical ? H : W) / 10, a = (vertical ? W : H) / 10, m = (vertical ? W : H) / 2;
      // Half-thickness of the band: the fade of the amplitude plus half the extent.
      const int64_t c = Md(a, P, 100) + (vertical ? X : Y) / 2;
      Points points;
      for (int64_t k = 0; k <= 11; ++k) {
        const int64_t v = (k % 2 == 0 ? m + a : m - a) - c;
        points.push_back(vertical ? std::pair{v, k * s} : std::pair{k * s, v});
      }
      for (int64_t k = 11; k >= 0; --k) {
        const int64_t v = (k % 2 == 0 ? m + a : m - a) + c;
        points.push_back(vertical ? std::pair{v, k * s} : std::pair{k * s, v});
      }
      Clip(poly(points), true);
      break;
    }
    case 164: {
      // Diamonds centred in 2s cells whose half-diagonal b reaches 2s at P = 100.
      const int64_t s = std::min(W, H) / 10 + 1, b = Md(s, P, 50);
      std::vector<Area> parts;
      for (int64_t x = s; x - s < W; x += 2 * s)
        for (int64_t y = s; y - s < H; y += 2 * s)
          parts.push_back(poly({{x - b, y}, {x, y - b}, {x + b, y}, {x, y + b}}));
      Clip(AnyOf(std::move(parts)), true);
      break;
    }
    case 165:
      Clip(poly({{W / 2 - X, H / 2}, {W / 2, H / 2 - Y}, {W / 2 + X, H / 2}, {W / 2, H / 2 + Y}}), true);
      break;
    case 166:
      Clip(Xor(full, poly({{X - W / 2, H / 2},
                           {W / 2, Y - H / 2},
                           {3 * (W / 2) - X, H / 2},
                           {W / 2, 3 * (H / 2) - Y}})),
           true);
      break;
    case 167: {
      const int64_t a = X / 2, b = Y / 2, hw = W / 2, hh = H / 2;
      // The ring between an outer diamond beyond the screen and an inner one, which shrink
      // together as X and Y grow.
      Clip(Xor(poly({{-a, hh}, {hw, -b}, {2 * hw + a, hh}, {hw, 2 * hh + b}}),
               poly({{a, hh}, {hw, b}, {2 * hw - a, hh}, {hw, 2 * hh - b}})),
           true);
      break;
    }
    case 168: {
      // One draw per row from the bottom up, on a generator of its own.
      Rng r{static_cast<uint32_t>(W + H)};
      for (int64_t y = H - 1; y >= 0; --y)
        if (r.Next(100) < P) Copy(0, y, W, 1, 0, y);
      break;
    }
    case 169: {
      Rng r{static_cast<uint32_t>(W + H)};
      for (int64_t x = 0; x < W; ++x)
        if (r.Next(100) < P) Copy(x, 0, 1, H, x, 0);
      break;
    }
    default:
      // Any effect number without a model fails the test instead of passing unchecked.
      ADD_FAILURE() << "no model for effect " << n;
  }
}

// Shape effects whose geometry can leave stray pixels at the start; at P <= 0 they must show the
// old picture exactly.
bool IsShape(int32_t n) {
  static const std::vector<int32_t> shapes = {57,  61,  62,  72,  73,  83,  84,  85,  86,  87,  88,  113,
                                              114, 115, 116, 117, 118, 119, 149, 150, 151, 153, 154, 155,
                                              156, 157, 158, 159, 160, 161, 162, 163, 165, 166, 167};
  return std::find(shapes.begin(), shapes.end(), n) != shapes.end();
}

Bitmap32 Noise(int32_t w, int32_t h, uint32_t seed) {
  Bitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, seed = seed * 1664525u + 1013904223u);
  return b;
}

// Compares one step with the model. Where the model's region has a sloped or
// curved edge, a pixel on either side of it may go either way.
void ExpectModel(int32_t n, int32_t w, int32_t h, int32_t P) {
  // Seeds differ by effect, so every effect sees pictures of its own.
  const Bitmap32 old = Noise(w, h, 11u * static_cast<uint32_t>(n) + 7u);
  const Bitmap32 image = Noise(w, h, 13u * static_cast<uint32_t>(n) + 5u);
  // Set as the saver's global seed before the effect runs, so jitter draws match the model's
  // generator.
  const uint32_t seed = 1000u + static_cast<uint32_t>(P);
  Model model(old, image, P, seed);
  model.Run(n);
  // Every effect ends on exactly the new picture, and the shapes start from
  // exactly the old one, whatever their geometry leaves on odd sizes.
  const bool old_shape = P <= 0 && IsShape(n);
  // At 100 every effect must show exactly the new picture, so the model's geometry is only trusted
  // in between.
  const Bitmap32& expected = P >= 100 ? image : (old_shape ? old : model.Work());

  SetRandSeed(seed);
  Bitmap32 work = old;
  const EffectExtents e = ComputeExtents(w, h, P);
  // Fatal, since a different X or Y would make every pixel comparison meaningless.
  ASSERT_EQ(e.X, model.X);
  ASSERT_EQ(e.Y, model.Y);
  Effects()[static_cast<size_t>(n)].Proc(work, image, w, h, e.X, e.Y, P);
  // Exactly the shred and speckle entries of the table; every other effect must leave the global
  // seed as it found it.
  const bool jitter =
      (n >= 68 && n <= 71) || (n >= 79 && n <= 82) || (n >= 103 && n <= 112) || (n >= 125 && n <= 128);
  EXPECT_EQ(RandSeed(), jitter ? model.Seed() : seed) << "effect " << n << " P " << P;

  const std::vector<bool>& mask = model.Mask();
  // Tolerates a pixel only if its 3 x 3 neighbourhood crosses the boundary of a sloped or curved
  // mask; the pixel must then still be the old or the new value.
  auto near_edge = [&](int32_t x, int32_t y) {
    if (!model.Sloped() || old_shape || P >= 100) return false;
    const bool in = mask[static_cast<size_t>(y * w + x)];
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < w && v < h && mask[static_cast<size_t>(v * w + u)] != in) return true;
      }
    return false;
  };
  int32_t wrong = 0;
  std::string first;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t got = work.Pixel(x, y), want = expected.Pixel(x, y);
      if (got == want) continue;
      // Any other colour, even on an edge, counts as wrong.
      if (near_edge(x, y) && (got == old.Pixel(x, y) || got == image.Pixel(x, y))) continue;
      if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_EQ(wrong, 0) << "effect " << n << " (" << Effects()[static_cast<size_t>(n)].Name << ") at " << w
                      << "x" << h << " P " << P << ": " << wrong << " pixels differ, the first at " << first;
}

class EffectModel : public ::testing::TestWithParam<std::pair<int32_t, int32_t>> {};

TEST_P(EffectModel, EveryEffectDrawsItsGeometry) {
  const auto [w, h] = GetParam();
  // Each effect at 17 progress values, including both sides of the fade window (40/41, 59/60) and
  // of the half (50/51).
  for (int32_t n = 1; n <= kEffectCount; ++n)
    for (const int32_t P : {0, 1, 7, 13, 25, 33, 40, 41, 50, 51, 59, 60, 67, 75, 88, 99, 100})
      ExpectModel(n, w, h, P);
}

// Wide, tall, square, larger and tiny sizes; at 7 x 5 many thicknesses fall to 1 or 0, which
// exercises the guards against empty bands.
INSTANTIATE_TEST_SUITE_P(OddSizes, EffectModel,
                         ::testing::Values(std::pair{37, 23}, std::pair{23, 37}, std::pair{41, 41},
                                           std::pair{101, 59}, std::pair{7, 5}));

}  // namespace
}  // namespace kv
