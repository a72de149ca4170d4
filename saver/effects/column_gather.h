#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

// One axis of a nearest-neighbour stretch applied to rows: destination pixel i
// takes source pixel index[i] of a source row, or keeps its value where
// index[i] is -1. Planned once per block for the SIMD level active then.
// With AVX2, each eight destination pixels that read within sixteen
// neighbouring source pixels come from two loads and permutes, the others
// pixel by pixel. With AVX-512, each sixteen come from a window of 32 source
// pixels (two loads, one two-source permute) or of up to 128 (a permute and a
// blend for each further 32), the others pixel by pixel (faster here than a
// hardware gather).
class ColumnGather {
 public:
  // `index` holds offsets into source rows of `width` pixels, or -1.
  ColumnGather(std::vector<int32_t> index, int32_t width);

  // Draws out[0 .. size) from the source row `src`, in increasing order of
  // i. `out` may lie in the source row itself when every pixel reads at or
  // after its own place.
  void Draw(uint32_t* out, const uint32_t* src) const;

  size_t Size() const { return index_.size(); }
  // Whether some destination pixel keeps its value.
  bool Skips() const { return skips_; }
  const std::vector<int32_t>& Index() const { return index_; }

 private:
  // Eight destination pixels read src[base + lane[k]]; lane[0] == kScalar
  // marks a group drawn pixel by pixel.
  struct Group {
    int32_t base;
    uint8_t lane[8];
  };
  static constexpr uint8_t kScalar = 0xFF;

  // Sixteen destination pixels read src[base + lane[k]] from the window of
  // `pairs` times 32 pixels at base; pairs == 0 marks a group drawn pixel by
  // pixel.
  struct WideGroup {
    int32_t base;
    uint8_t pairs;
    uint8_t lane[16];
  };
  static constexpr int32_t kMaxPairs = 4;

  void PlanGroups(int32_t width);
  void PlanWideGroups(int32_t width);

  friend void DrawGroupsAvx2(const ColumnGather& gather, uint32_t* out, const uint32_t* src);
  friend void DrawGroupsAvx512(const ColumnGather& gather, uint32_t* out, const uint32_t* src);
  void DrawScalar(uint32_t* out, const uint32_t* src, size_t begin, size_t end) const;

  std::vector<int32_t> index_;
  size_t width_;                        // of source rows
  std::vector<Group> groups_;           // AVX2 plan; empty when not planned
  std::vector<WideGroup> wide_groups_;  // AVX-512 plan; empty when not planned
  bool contiguous_ = false;             // index[i] == index[0] + i for every i
  bool skips_ = false;
};

}  // namespace kv
