#include "saver/effects/region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace kv {
namespace {

// Curved shapes are sampled row by row; rows beyond this distance from the
// origin are left out so that absurd coordinates cannot make the loop endless.
constexpr int64_t kCurveRowLimit = int64_t{1} << 20;

enum class Op { kUnion, kIntersect, kXor };

bool Apply(Op op, bool a, bool b) {
  switch (op) {
    case Op::kUnion:
      return a || b;
    case Op::kIntersect:
      return a && b;
    case Op::kXor:
      return a != b;
  }
  return false;
}

// Combines two sorted, disjoint, non-touching span lists.
void CombineSpans(std::span<const Region::Span> a, std::span<const Region::Span> b, Op op,
                  std::vector<Region::Span>& out) {
  out.clear();
  size_t ia = 0;
  size_t ib = 0;
  bool in_a = false;
  bool in_b = false;
  bool inside = false;
  int32_t start = 0;
  while (ia < a.size() || ib < b.size()) {
    const int64_t next_a = ia < a.size() ? (in_a ? a[ia].right : a[ia].left) : INT64_MAX;
    const int64_t next_b = ib < b.size() ? (in_b ? b[ib].right : b[ib].left) : INT64_MAX;
    const int32_t x = static_cast<int32_t>(std::min(next_a, next_b));
    if (next_a == x) {
      if (in_a) ++ia;
      in_a = !in_a;
    }
    if (next_b == x) {
      if (in_b) ++ib;
      in_b = !in_b;
    }
    const bool now = Apply(op, in_a, in_b);
    if (now && !inside) start = x;
    if (!now && inside) Region::PushSpan(out, start, x);
    inside = now;
  }
}

// The spans of `r` at row y, with band index `i` moved past the bands above
// y; `next` is lowered to the row where they change. Empty between bands and
// after the last one.
std::span<const Region::Span> SpansAt(const Region& r, size_t& i, int64_t y, int64_t& next) {
  const auto& bands = r.Bands();
  while (i < bands.size() && bands[i].bottom <= y) ++i;
  if (i == bands.size()) return {};
  if (bands[i].top > y) {
    next = std::min<int64_t>(next, bands[i].top);
    return {};
  }
  next = std::min<int64_t>(next, bands[i].bottom);
  return r.BandSpans(bands[i]);
}

Region Combine(const Region& a, const Region& b, Op op) {
  Region result;
  size_t ia = 0;
  size_t ib = 0;
  int64_t y = std::min<int64_t>(a.Empty() ? INT64_MAX : a.Top(), b.Empty() ? INT64_MAX : b.Top());
  std::vector<Region::Span> out;
  while (true) {
    int64_t next = INT64_MAX;
    const std::span<const Region::Span> sa = SpansAt(a, ia, y, next);
    const std::span<const Region::Span> sb = SpansAt(b, ib, y, next);
    if (next == INT64_MAX) break;
    if (!sa.empty() || !sb.empty()) {
      CombineSpans(sa, sb, op, out);
      result.AppendBand(static_cast<int32_t>(y), static_cast<int32_t>(next), out);
    }
    y = next;
  }
  return result;
}

// Pixel x is inside [xs, xe) when its centre x + 0.5 is.
int32_t FirstPixelAt(double x) {
  const double v = std::ceil(x - 0.5);
  return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}

// A polygon sampled at the pixel centres of each row, winding rule.
class PolygonRows {
 public:
  explicit PolygonRows(std::span<const Point> points) : points_(points) {
    if (points.size() < 3) return;
    int64_t ymin = points[0].y;
    int64_t ymax = points[0].y;
    for (const Point& p : points) {
      ymin = std::min<int64_t>(ymin, p.y);
      ymax = std::max<int64_t>(ymax, p.y);
    }
    top_ = std::max(ymin, -kCurveRowLimit);
    bottom_ = std::min(ymax, kCurveRowLimit);
  }

  int64_t Top() const { return top_; }
  int64_t Bottom() const { return bottom_; }

  // Appends the spans of row y; `crossings` is scratch space.
  struct Crossing {
    double x;
    int dir;
  };
  void AddSpans(int64_t y, std::vector<Crossing>& crossings, std::vector<Region::Span>& spans) const {
    const double yc = static_cast<double>(y) + 0.5;
    crossings.clear();
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
      const Point& p = points_[i];
      const Point& q = points_[(i + 1) % n];
      if (p.y == q.y) continue;
      const double lo = std::min(p.y, q.y);
      const double hi = std::max(p.y, q.y);
      if (yc < lo || yc >= hi) continue;
      const double x = p.x + (yc - p.y) * (static_cast<double>(q.x) - p.x) / (static_cast<double>(q.y) - p.y);
      crossings.push_back({x, q.y > p.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    double start = 0;
    for (const Crossing& c : crossings) {
      const int before = winding;
      winding += c.dir;
      if (before == 0 && winding != 0) start = c.x;
      if (before != 0 && winding == 0) spans.push_back({FirstPixelAt(start), FirstPixelAt(c.x)});
    }
  }

 private:
  std::span<const Point> points_;
  int64_t top_ = 0;
  int64_t bottom_ = 0;
};

// A box with corners rounded by an ellipse of semi-axes a and c (limited to
// the box), sampled at the pixel centres; one span per row.
class RoundRectRows {
 public:
  RoundRectRows(const Rect& box, int32_t ew, int32_t eh)
      : l_(std::min(box.left, box.right)),
        r_(std::max(box.left, box.right)),
        t_(std::min(box.top, box.bottom)),
        b_(std::max(box.top, box.bottom)) {
    if (l_ >= r_ || t_ >= b_) return;
    a_ = std::min(std::abs(static_cast<double>(ew)), r_ - l_) / 2;
    c_ = std::min(std::abs(static_cast<double>(eh)), b_ - t_) / 2;
    top_ = std::max<int64_t>(static_cast<int64_t>(t_), -kCurveRowLimit);
    bottom_ = std::min<int64_t>(static_cast<int64_t>(b_), kCurveRowLimit);
  }

  // Corners of no size: the plain box, not limited to the row range.
  bool Square() const { return a_ <= 0 || c_ <= 0; }
  Rect Box() const {
    return {static_cast<int32_t>(l_), static_cast<int32_t>(t_), static_cast<int32_t>(r_),
            static_cast<int32_t>(b_)};
  }
  int64_t Top() const { return top_; }
  int64_t Bottom() const { return bottom_; }

  // The span of row y, empty (left >= right) where the row misses the shape.
  Region::Span RowSpan(int64_t y) const {
    const double yc = static_cast<double>(y) + 0.5;
    double dy = 0;
    if (yc < t_ + c_)
      dy = t_ + c_ - yc;
    else if (yc > b_ - c_)
      dy = yc - (b_ - c_);
    const double ratio = dy / c_;
    if (ratio >= 1) return {0, 0};
    const double inset = a_ - a_ * std::sqrt(1 - ratio * ratio);
    return {FirstPixelAt(l_ + inset), FirstPixelAt(r_ - inset)};
  }

 private:
  double l_, r_, t_, b_;
  double a_ = 0;
  double c_ = 0;
  int64_t top_ = 0;
  int64_t bottom_ = 0;
};

// Sorts spans gathered from one or more shapes and merges those that touch;
// empty ones go.
void MergeSpans(std::vector<Region::Span>& spans, std::vector<Region::Span>& merged) {
  std::sort(spans.begin(), spans.end(),
            [](const Region::Span& a, const Region::Span& b) { return a.left < b.left; });
  merged.clear();
  for (const Region::Span& s : spans) Region::PushSpan(merged, s.left, s.right);
}

// The union of shapes built row by row: for each row, the spans of the shapes
// whose rows include it. add(i, y, spans) appends shape i's spans of row y.
template <class AddSpans>
Region UnionOfRows(std::vector<std::pair<int64_t, int64_t>> rows, AddSpans&& add) {
  Region region;
  // Shape indices by first row; the active ones are those begun and not ended.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::erase_if(order, [&](size_t i) { return rows[i].first >= rows[i].second; });
  if (order.empty()) return region;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].first < rows[b].first; });
  std::vector<size_t> active;
  std::vector<Region::Span> spans;
  std::vector<Region::Span> merged;
  size_t next = 0;
  int64_t y = rows[order[0]].first;
  while (next < order.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, rows[order[next]].first);
    while (next < order.size() && rows[order[next]].first <= y) active.push_back(order[next++]);
    spans.clear();
    for (size_t i : active) add(i, y, spans);
    MergeSpans(spans, merged);
    region.AppendBand(static_cast<int32_t>(y), static_cast<int32_t>(y + 1), merged);
    ++y;
    std::erase_if(active, [&](size_t i) { return rows[i].second <= y; });
  }
  return region;
}

}  // namespace

void Region::PushSpan(std::vector<Span>& spans, int32_t left, int32_t right) {
  if (left >= right) return;
  if (!spans.empty() && left <= spans.back().right) {
    spans.back().right = std::max(spans.back().right, right);
    return;
  }
  spans.push_back({left, right});
}

void Region::AppendBand(int32_t top, int32_t bottom, std::span<const Span> spans) {
  if (top >= bottom || spans.empty()) return;
  if (!bands_.empty()) {
    Band& last = bands_.back();
    if (last.bottom == top && last.count == spans.size() &&
        std::equal(spans.begin(), spans.end(), spans_.begin() + last.first,
                   [](const Span& p, const Span& q) { return p.left == q.left && p.right == q.right; })) {
      last.bottom = bottom;
      return;
    }
  }
  bands_.push_back({top, bottom, static_cast<uint32_t>(spans_.size()), static_cast<uint32_t>(spans.size())});
  spans_.insert(spans_.end(), spans.begin(), spans.end());
}

Region Region::FromRect(const Rect& r) {
  Region region;
  if (r.left < r.right && r.top < r.bottom) {
    const Span span{r.left, r.right};
    region.AppendBand(r.top, r.bottom, std::span<const Span>(&span, 1));
  }
  return region;
}

Region Region::FromRects(const std::vector<Rect>& rects) { return FromRects(std::span<const Rect>(rects)); }

Region Region::FromRects(std::span<const Rect> rects) {
  std::vector<Rect> valid;
  valid.reserve(rects.size());
  for (const Rect& r : rects) {
    if (r.left < r.right && r.top < r.bottom) valid.push_back(r);
  }
  Region region;
  if (valid.empty()) return region;
  // By top, and rectangles with the same top by left: each group that starts
  // at an edge is already in the order of the active list.
  std::sort(valid.begin(), valid.end(),
            [](const Rect& a, const Rect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
  std::vector<int32_t> edges;
  edges.reserve(valid.size() * 2);
  for (const Rect& r : valid) {
    edges.push_back(r.top);
    edges.push_back(r.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  // The rectangles crossing the current band, sorted by left.
  std::vector<Rect> active;
  std::vector<Rect> merged;
  std::vector<Span> spans;
  const auto by_left = [](const Rect& a, const Rect& b) { return a.left < b.left; };
  size_t next_rect = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t y0 = edges[e];
    const int32_t y1 = edges[e + 1];
    std::erase_if(active, [y0](const Rect& r) { return r.bottom <= y0; });
    const size_t first = next_rect;
    while (next_rect < valid.size() && valid[next_rect].top <= y0) ++next_rect;
    if (next_rect > first) {
      merged.clear();
      std::merge(active.begin(), active.end(), valid.begin() + static_cast<std::ptrdiff_t>(first),
                 valid.begin() + static_cast<std::ptrdiff_t>(next_rect), std::back_inserter(merged), by_left);
      active.swap(merged);
    }
    if (active.empty()) continue;
    spans.clear();
    for (const Rect& r : active) PushSpan(spans, r.left, r.right);
    region.AppendBand(y0, y1, spans);
  }
  return region;
}

Region Region::Polygon(const std::vector<Point>& points) { return UnionOfPolygons({&points, 1}); }

Region Region::UnionOfPolygons(std::span<const std::vector<Point>> polygons) {
  std::vector<PolygonRows> shapes;
  std::vector<std::pair<int64_t, int64_t>> rows;
  shapes.reserve(polygons.size());
  rows.reserve(polygons.size());
  for (const std::vector<Point>& points : polygons) {
    shapes.emplace_back(points);
    rows.emplace_back(shapes.back().Top(), shapes.back().Bottom());
  }
  std::vector<PolygonRows::Crossing> crossings;
  return UnionOfRows(std::move(rows), [&](size_t i, int64_t y, std::vector<Span>& spans) {
    shapes[i].AddSpans(y, crossings, spans);
  });
}

Region Region::Ellipse(const Rect& box) {
  const int64_t w = std::abs(static_cast<int64_t>(box.right) - box.left);
  const int64_t h = std::abs(static_cast<int64_t>(box.bottom) - box.top);
  return RoundRect(box, static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)),
                   static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX)));
}

Region Region::UnionOfPolygonCopies(const std::vector<Point>& polygon, std::span<const Point> offsets) {
  // A crossing of a moved polygon is the same quotient plus a whole number,
  // and a quotient that is not a half pixel lies at least 1 / (2 |dy|) from
  // one, far beyond the rounding of numbers below 2^21: so every copy covers
  // the shape's pixels moved by its offset. Beyond that, and where rows would
  // be cut at the row limit, each copy is sampled on its own.
  constexpr int64_t kExact = kCurveRowLimit;
  bool exact = true;
  for (const Point& o : offsets) {
    for (const Point& p : polygon) {
      if (std::abs(int64_t{p.x} + o.x) > kExact || std::abs(int64_t{p.y} + o.y) > kExact) exact = false;
    }
  }
  if (!exact) {
    std::vector<std::vector<Point>> copies;
    for (const Point& o : offsets) {
      std::vector<Point>& copy = copies.emplace_back(polygon);
      for (Point& p : copy) p = {p.x + o.x, p.y + o.y};
    }
    return UnionOfPolygons(copies);
  }
  const Region shape = Polygon(polygon);
  if (shape.Empty()) return shape;
  // The shape's spans by row, from its top.
  std::vector<std::span<const Span>> shape_rows(static_cast<size_t>(shape.Bottom() - shape.Top()));
  for (const Band& band : shape.Bands()) {
    for (int32_t y = band.top; y < band.bottom; ++y)
      shape_rows[static_cast<size_t>(y - shape.Top())] = shape.BandSpans(band);
  }
  std::vector<std::pair<int64_t, int64_t>> rows;
  rows.reserve(offsets.size());
  for (const Point& o : offsets) rows.emplace_back(int64_t{shape.Top()} + o.y, int64_t{shape.Bottom()} + o.y);
  return UnionOfRows(std::move(rows), [&](size_t i, int64_t y, std::vector<Span>& spans) {
    const Point& o = offsets[i];
    for (const Span& s : shape_rows[static_cast<size_t>(y - o.y - shape.Top())])
      spans.push_back({s.left + o.x, s.right + o.x});
  });
}

Region Region::RoundRect(const Rect& box, int32_t ew, int32_t eh) {
  const RoundRectRows shape(box, ew, eh);
  if (shape.Square()) return FromRect(shape.Box());
  return UnionOfRows({{shape.Top(), shape.Bottom()}},
                     [&](size_t, int64_t y, std::vector<Span>& spans) { spans.push_back(shape.RowSpan(y)); });
}

Region Region::UnionOfEllipses(std::span<const Rect> boxes) {
  std::vector<RoundRectRows> shapes;
  std::vector<std::pair<int64_t, int64_t>> rows;
  for (const Rect& box : boxes) {
    const int64_t w = std::abs(static_cast<int64_t>(box.right) - box.left);
    const int64_t h = std::abs(static_cast<int64_t>(box.bottom) - box.top);
    shapes.emplace_back(box, static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)),
                        static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX)));
    rows.emplace_back(shapes.back().Top(), shapes.back().Bottom());
  }
  return UnionOfRows(std::move(rows), [&](size_t i, int64_t y, std::vector<Span>& spans) {
    spans.push_back(shapes[i].RowSpan(y));
  });
}

Region Region::Union(const Region& other) const { return Combine(*this, other, Op::kUnion); }
Region Region::Intersect(const Region& other) const { return Combine(*this, other, Op::kIntersect); }
Region Region::Xor(const Region& other) const { return Combine(*this, other, Op::kXor); }

std::span<const Region::Span> Region::RowSpans(int32_t y) const {
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                             [](int32_t value, const Band& band) { return value < band.bottom; });
  if (it == bands_.end() || it->top > y) return {};
  return BandSpans(*it);
}

bool Region::Contains(int32_t x, int32_t y) const {
  for (const Span& s : RowSpans(y)) {
    if (x < s.left) return false;
    if (x < s.right) return true;
  }
  return false;
}

bool Region::operator==(const Region& other) const {
  if (bands_.size() != other.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& p = bands_[i];
    const Band& q = other.bands_[i];
    if (p.top != q.top || p.bottom != q.bottom || p.count != q.count) return false;
    auto sp = BandSpans(p);
    auto sq = other.BandSpans(q);
    for (size_t k = 0; k < sp.size(); ++k) {
      if (sp[k].left != sq[k].left || sp[k].right != sq[k].right) return false;
    }
  }
  return true;
}

}  // namespace kv
