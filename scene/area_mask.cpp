/*
 * Converts between the scene's area mask, a list of run-length words, and a 32-bit bitmap whose
 * pixels are black or one of the AreaColors. CheckAreaMask validates the words without allocating.
 * DecodeAreaMask runs that check first, then sizes and fills the bitmap, so its fills stay within
 * the pixel count. EncodeAreaMask walks the bitmap row by row and turns stretches of equal area
 * index into runs.
 */
#include "scene/area_mask.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/error.h"
#include "image/picture_limits.h"
#include "scene/area_colors.h"

namespace kv {

void CheckAreaMask(const std::vector<int32_t>& words) {
  if (words.size() < 2) throw Error("Damaged scene file: the area mask has fewer than 2 words");
  if (words[0] < 0 || words[1] < 0) throw Error("Damaged scene file: negative area mask size");
  // Computed in 64 bits, because two 32-bit sizes near their maximum would overflow a 32-bit
  // product.
  const int64_t total = static_cast<int64_t>(words[0]) * words[1];
  if (total > kMaxPicturePixels) throw Error("Damaged scene file: area mask too large");
  // A mask without rows has no scan line to start in, runs or not.
  if (words[1] == 0) throw Error("Scan line index out of range");
  int64_t pos = 0;
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[i] < 0) throw Error("Damaged scene file: negative area mask run");
    // Only the count part (word / 10) advances the position; e.g. word 53 is a run of 5 pixels of
    // index 3. Ending exactly at total is allowed, passing it is not.
    pos += words[i] / 10;
    if (pos > total) throw Error("Scan line index out of range");
  }
}

void DecodeAreaMask(const std::vector<int32_t>& words, Bitmap32& mask) {
  CheckAreaMask(words);
  mask.SetSizeForOverwrite(words[0], words[1]);
  // Rows follow each other without gaps, so a run is one fill even when it
  // crosses rows.
  uint32_t* const pixels = mask.Bits();
  const auto total = static_cast<size_t>(mask.Width()) * static_cast<size_t>(mask.Height());
  size_t pos = 0;
  for (size_t i = 2; i < words.size(); ++i) {
    const auto count = static_cast<size_t>(words[i] / 10);
    // Words were checked to be non-negative, so the index is 0 to 9.
    const int32_t index = words[i] % 10;
    // Indices 5 to 9 belong to no area.
    const uint32_t color = index < static_cast<int32_t>(AreaColors.size()) ? AreaColors[static_cast<size_t>(index)] : 0u;
    std::fill_n(pixels + pos, count, color);
    pos += count;
  }
  // Pixels after the last run get 0, which is how the trailing index-0 runs that the encoder
  // leaves out come back; the check keeps pos at most total.
  std::fill_n(pixels + pos, total - pos, 0u);
}

std::vector<int32_t> EncodeAreaMask(const Bitmap32& mask) {
  std::vector<int32_t> words = {mask.Width(), mask.Height()};
  // Each word must fit in an int32 as count * 10 + index, so a run longer than 214748364 pixels is
  // split into several words of the same index.
  constexpr int64_t kLongestRun = 0x7FFFFFFF / 10;
  // Both start at zero, so when the first pixel's index differs from 0 the flush writes nothing.
  int32_t runIndex = 0;
  int64_t runLength = 0;
  auto flush = [&] {
    while (runLength > 0) {
      const int64_t part = std::min(runLength, kLongestRun);
      words.push_back(static_cast<int32_t>(part * 10 + runIndex));
      runLength -= part;
    }
  };
  for (int32_t y = 0; y < mask.Height(); ++y) {
    const uint32_t* row = mask.Row(y);
    for (int32_t x = 0; x < mask.Width(); ++x) {
      const uint32_t rgb = row[x] & 0x00FFFFFFu;
      const int32_t index = AreaIndexOf(rgb);
      // A pixel whose colour AreaIndexOf maps to 0 is accepted only when it is really black; any
      // other colour is refused.
      if (index == 0 && rgb != 0) {
        char text[96];
        std::snprintf(text, sizeof(text), "Area mask pixel (%d, %d) is #%06X, not black or an area colour", x, y,
                      rgb);
        throw Error(text);
      }
      if (index != runIndex) {
        flush();
        runIndex = index;
      }
      ++runLength;
    }
  }
  // A trailing run of index 0 is dropped because decoding fills the rest with 0; a mask that is
  // black throughout encodes to just its two size words.
  if (runIndex != 0) flush();
  return words;
}

}  // namespace kv
