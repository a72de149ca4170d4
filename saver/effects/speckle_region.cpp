#include "saver/effects/speckle_region.h"

#include <algorithm>
#include <vector>

#include "base/random.h"

namespace kv {
namespace {

// One pass along a display side of `size` with the solid part reaching
// `extent`: strips of cell side c start every c / 2 across the other side,
// of `across` pixels; each strip holds the solid part and fringe cells
// 1 .. n (1 next to the edge).
class SpecklePass {
 public:
  SpecklePass(int32_t size, int32_t extent, int32_t across) {
    const int32_t z = extent < size ? size / 10 : 0;
    c_ = std::max(z / 20, 2);
    n_ = z / c_;
    near_ = (3 * z) / (4 * c_);
    for (int32_t p = 0; p < across; p += c_ / 2) ++strips_;
  }

  int32_t Cell() const { return c_; }
  int32_t Cells() const { return n_; }
  int32_t Strips() const { return strips_; }
  int32_t StripStart(int32_t k) const { return k * (c_ / 2); }

  // Draws the fringe, strip by strip and within a strip from cell n down to
  // cell 1, as the cells were always drawn.
  void Draw() {
    shown_.assign(static_cast<size_t>(strips_) * static_cast<size_t>(n_ + 1), 0);
    for (int32_t k = 0; k < strips_; ++k) {
      for (int32_t i = n_; i >= 1; --i) {
        const int32_t r = Random(i);
        shown_[Slot(k, i)] = i <= near_ ? r <= 1 : r == 0;
      }
    }
  }
  bool Shown(int32_t k, int32_t i) const { return shown_[Slot(k, i)] != 0; }

 private:
  size_t Slot(int32_t k, int32_t i) const {
    return static_cast<size_t>(k) * static_cast<size_t>(n_ + 1) + static_cast<size_t>(i);
  }

  int32_t c_ = 2;
  int32_t n_ = 0;
  int32_t near_ = 0;
  int32_t strips_ = 0;
  std::vector<uint8_t> shown_;
};

// Rows pass: horizontal strips, cells side by side along x. Bands run between
// the strips' tops and bottoms; a band shows a cell where any strip over it
// does.
Region RowsPass(int32_t W, int32_t H, int32_t A, int32_t kind) {
  SpecklePass pass(W, A, H);
  pass.Draw();
  const int32_t c = pass.Cell();
  const int32_t n = pass.Cells();
  std::vector<int32_t> edges;
  for (int32_t k = 0; k < pass.Strips(); ++k) {
    edges.push_back(pass.StripStart(k));
    edges.push_back(pass.StripStart(k) + c);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  Region region;
  std::vector<uint8_t> shown(static_cast<size_t>(n + 1));
  std::vector<Region::Span> spans;
  const int32_t step = c / 2;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int32_t top = edges[e];
    // Strips k with start <= top < start + c.
    const int32_t last = std::min(top / step, pass.Strips() - 1);
    const int32_t first = top < c ? 0 : (top - c) / step + 1;
    if (first > last) continue;
    std::fill(shown.begin(), shown.end(), 0);
    for (int32_t k = first; k <= last; ++k) {
      for (int32_t i = 1; i <= n; ++i) shown[static_cast<size_t>(i)] |= pass.Shown(k, i);
    }
    spans.clear();
    if (kind == 1) {
      for (int32_t i = n; i >= 1; --i) {
        if (shown[static_cast<size_t>(i)]) Region::PushSpan(spans, W - A - i * c, W - A - i * c + c);
      }
      Region::PushSpan(spans, W - A, W);
    } else {
      Region::PushSpan(spans, 0, A);
      for (int32_t i = 1; i <= n; ++i) {
        if (shown[static_cast<size_t>(i)]) Region::PushSpan(spans, A + (i - 1) * c, A + i * c);
      }
    }
    region.AppendBand(top, edges[e + 1], spans);
  }
  return region;
}

// Columns pass: vertical strips, cells stacked along y. Each band is one cell
// row (or the solid part) and shows the strips that hold that cell.
Region ColumnsPass(int32_t W, int32_t H, int32_t B, int32_t kind) {
  SpecklePass pass(H, B, W);
  pass.Draw();
  const int32_t c = pass.Cell();
  const int32_t n = pass.Cells();
  Region region;
  std::vector<Region::Span> spans;
  const auto cellRow = [&](int32_t i, int32_t top) {
    spans.clear();
    for (int32_t k = 0; k < pass.Strips(); ++k) {
      if (pass.Shown(k, i)) Region::PushSpan(spans, pass.StripStart(k), pass.StripStart(k) + c);
    }
    region.AppendBand(top, top + c, spans);
  };
  const auto solid = [&](int32_t top, int32_t bottom) {
    spans.clear();
    if (pass.Strips() > 0) Region::PushSpan(spans, 0, pass.StripStart(pass.Strips() - 1) + c);
    region.AppendBand(top, bottom, spans);
  };
  if (kind == 1) {
    for (int32_t i = n; i >= 1; --i) cellRow(i, H - B - i * c);
    solid(H - B, H);
  } else {
    solid(0, B);
    for (int32_t i = 1; i <= n; ++i) cellRow(i, B + (i - 1) * c);
  }
  return region;
}

}  // namespace

Region SpeckleRegion(int32_t W, int32_t H, int32_t A, int32_t B, int32_t rows, int32_t columns) {
  Region region;
  if (rows == 1 || rows == 2) region = RowsPass(W, H, A, rows);
  if (columns == 1 || columns == 2) region = region.Union(ColumnsPass(W, H, B, columns));
  return region;
}

}  // namespace kv
