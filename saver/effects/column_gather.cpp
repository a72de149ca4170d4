/*
 * Copies pixels of one source row into an output row through a fixed column index: out[i] =
 * src[index[i]], and a negative index leaves out[i] as it was. The constructor classifies the
 * index once. A run of consecutive columns becomes one memmove. Otherwise it plans groups for the
 * current level: eight lanes in a 16-pixel window for AVX2, or sixteen lanes in up to kMaxPairs
 * 32-pixel windows for AVX-512. Draw picks the path from those plans and the active level, and
 * DrawScalar takes every unplanned group and the tail after the last whole group.
 */
#include "saver/effects/column_gather.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "render/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kv {

ColumnGather::ColumnGather(std::vector<int32_t> index, int32_t width)
    : index_(std::move(index)), width_(static_cast<size_t>(std::max(width, 0))) {
  // An empty index is never contiguous.
  contiguous_ = !index_.empty();
  for (size_t i = 0; i < index_.size(); ++i) {
    if (index_[i] < 0) skips_ = true;
    // Compared in 64 bits so index_[0] + i cannot overflow; e.g. {5, 6, 7} stays contiguous and
    // {5, 7} does not.
    if (index_[i] != index_[0] + static_cast<int64_t>(i)) contiguous_ = false;
  }
  // Pixels with a negative index must stay untouched, which a single memmove cannot do.
  contiguous_ = contiguous_ && !skips_;
  if (contiguous_) return;
#if defined(__x86_64__)
  // Only the plan for the level active now is built; on the baseline both plans stay empty and
  // Draw uses DrawScalar.
  switch (ActiveSimdLevel()) {
    case SimdLevel::kAvx512:
      PlanWideGroups(width);
      break;
    case SimdLevel::kAvx2:
      PlanGroups(width);
      break;
    case SimdLevel::kBaseline:
      break;
  }
#else
  (void)width;
#endif
}

void ColumnGather::PlanGroups(int32_t width) {
  // A row narrower than 16 pixels cannot hold the two 8-pixel loads, so no groups are planned.
  if (width < 16) return;
  // Only whole groups of eight are planned; the remainder goes to DrawScalar after the groups.
  groups_.resize(index_.size() / 8);
  for (size_t g = 0; g < groups_.size(); ++g) {
    const int32_t* lanes = index_.data() + 8 * g;
    const auto [lo, hi] = std::minmax_element(lanes, lanes + 8);
    Group& group = groups_[g];
    group.lane[0] = kScalar;
    // A group qualifies only when no index is negative and all eight lie within 16 consecutive
    // columns, e.g. 40 to 55; otherwise kScalar stays in lane 0.
    if (*lo < 0 || *hi - *lo > 15) continue;
    // The two windows [base, base + 16) stay inside the row.
    group.base = std::min(*lo, width - 16);
    for (int k = 0; k < 8; ++k) group.lane[k] = static_cast<uint8_t>(lanes[k] - group.base);
  }
}

void ColumnGather::PlanWideGroups(int32_t width) {
  wide_groups_.resize(index_.size() / 16);
  for (size_t g = 0; g < wide_groups_.size(); ++g) {
    const int32_t* lanes = index_.data() + 16 * g;
    const auto [lo, hi] = std::minmax_element(lanes, lanes + 16);
    WideGroup& group = wide_groups_[g];
    group = {};
    // Counts the 32-pixel windows needed for lo to hi: a spread of 0 to 31 needs one, 32 to 63
    // two; e.g. lo 100, hi 140 gives 72 / 32 = 2.
    const int32_t pairs = (*hi - *lo + 32) / 32;
    // A rejected group keeps pairs 0 from the reset, which sends it down the scalar path.
    if (*lo < 0 || pairs > kMaxPairs || width < 32 * pairs) continue;
    group.pairs = static_cast<uint8_t>(pairs);
    // The window [base, base + 32 * pairs) stays inside the row.
    group.base = std::min(*lo, width - 32 * pairs);
    for (int k = 0; k < 16; ++k) group.lane[k] = static_cast<uint8_t>(lanes[k] - group.base);
  }
}

namespace {

template <bool kSkips>
inline void GatherPixels(uint32_t* out, const uint32_t* src, const int32_t* index, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    // With kSkips false the test compiles away.
    if (!kSkips || index[i] >= 0) out[i] = src[index[i]];
  }
}

// The same where out and src do not overlap, which lets the compiler move
// loads ahead of stores.
void GatherApart(uint32_t* __restrict out, const uint32_t* __restrict src, const int32_t* __restrict index,
                 size_t begin, size_t end, bool skips) {
  if (skips) {
    GatherPixels<true>(out, src, index, begin, end);
  } else {
    GatherPixels<false>(out, src, index, begin, end);
  }
}

}  // namespace

void ColumnGather::DrawScalar(uint32_t* out, const uint32_t* src, size_t begin, size_t end) const {
  const auto to = reinterpret_cast<uintptr_t>(out);
  const auto from = reinterpret_cast<uintptr_t>(src);
  // Compared as addresses: out ending at or before src, or src's width_ pixels ending at or before
  // out, means the rows cannot overlap, so the restrict version applies.
  if (to + index_.size() * sizeof(uint32_t) <= from || from + width_ * sizeof(uint32_t) <= to) {
    GatherApart(out, src, index_.data(), begin, end, skips_);
  } else if (skips_) {
    GatherPixels<true>(out, src, index_.data(), begin, end);  // within the source row (see Draw)
  } else {
    GatherPixels<false>(out, src, index_.data(), begin, end);
  }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void DrawGroupsAvx2(const ColumnGather& gather, uint32_t* out,
                                                    const uint32_t* src) {
  const __m256i high = _mm256_set1_epi32(7);
  for (size_t g = 0; g < gather.groups_.size(); ++g) {
    const ColumnGather::Group& group = gather.groups_[g];
    if (group.lane[0] == ColumnGather::kScalar) {
      gather.DrawScalar(out, src, 8 * g, 8 * g + 8);
      continue;
    }
    // The byte offsets widen to 32-bit lanes; the permute reads only their low three bits, so one
    // vector indexes both windows.
    const __m256i lane = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(group.lane)));
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + group.base));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + group.base + 8));
    const __m256i from_first = _mm256_permutevar8x32_epi32(first, lane);
    const __m256i from_second = _mm256_permutevar8x32_epi32(second, lane);
    // Lanes whose offset is above 7 take the pixel from the second window.
    const __m256i pixels = _mm256_blendv_epi8(from_first, from_second, _mm256_cmpgt_epi32(lane, high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), pixels);
  }
  // Pixels after the last whole group of eight.
  gather.DrawScalar(out, src, 8 * gather.groups_.size(), gather.index_.size());
}

__attribute__((target("avx2,avx512f,avx512vl"))) void DrawGroupsAvx512(const ColumnGather& gather,
                                                                       uint32_t* out, const uint32_t* src) {
  for (size_t g = 0; g < gather.wide_groups_.size(); ++g) {
    const ColumnGather::WideGroup& group = gather.wide_groups_[g];
    if (group.pairs == 0) {
      gather.DrawScalar(out, src, 16 * g, 16 * g + 16);
      continue;
    }
    // (maskz: GCC 12 warns about the undefined source of the plain form)
    const __m512i lane =
        _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(group.lane)));
    const uint32_t* window = src + group.base;
    // A permute reads the low five bits of each lane; the lanes of each
    // further 32 pixels are blended in.
    __m512i pixels =
        _mm512_permutex2var_epi32(_mm512_loadu_si512(window), lane, _mm512_loadu_si512(window + 16));
    for (int32_t pair = 1; pair < group.pairs; ++pair) {
      const uint32_t* more = window + 32 * pair;
      // Pairs are applied in rising order, so each lane ends up with the window that holds its
      // offset.
      pixels = _mm512_mask_blend_epi32(
          _mm512_cmpge_epu32_mask(lane, _mm512_set1_epi32(32 * pair)), pixels,
          _mm512_permutex2var_epi32(_mm512_loadu_si512(more), lane, _mm512_loadu_si512(more + 16)));
    }
    _mm512_storeu_si512(out + 16 * g, pixels);
  }
  // Pixels after the last whole group of sixteen.
  gather.DrawScalar(out, src, 16 * gather.wide_groups_.size(), gather.index_.size());
}
#endif

void ColumnGather::Draw(uint32_t* out, const uint32_t* src) const {
  if (contiguous_) {
    // memmove allows out to overlap the source run.
    std::memmove(out, src + index_[0], index_.size() * sizeof(uint32_t));
    return;
  }
#if defined(__x86_64__)
  const SimdLevel level = ActiveSimdLevel();
  // A plan is used only if it exists and the level matches; otherwise everything goes through
  // DrawScalar.
  if (!wide_groups_.empty() && level == SimdLevel::kAvx512) {
    DrawGroupsAvx512(*this, out, src);
    return;
  }
  if (!groups_.empty() && level >= SimdLevel::kAvx2) {
    DrawGroupsAvx2(*this, out, src);
    return;
  }
#endif
  DrawScalar(out, src, 0, index_.size());
}

}  // namespace kv
