#include "photo_import/reduce_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv {
namespace {

constexpr int kWeightBits = 14;

double CatmullRom(double x) {
  x = std::abs(x);
  if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
  if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
  return 0;
}

// For each output position, the first source position it reads and the
// fixed-point weights of the source positions from there on.
struct Taps {
  int32_t count = 0;
  std::vector<int32_t> first;
  std::vector<int32_t> weights;  // count per output position
};

Taps MakeTaps(int32_t source, int32_t target) {
  const double scale = static_cast<double>(source) / target;
  const double widen = std::max(1.0, scale);
  const double support = 2 * widen;
  Taps taps;
  taps.count = static_cast<int32_t>(std::ceil(support)) * 2 + 1;
  taps.first.resize(static_cast<size_t>(target));
  taps.weights.assign(static_cast<size_t>(target) * static_cast<size_t>(taps.count), 0);
  std::vector<double> w(static_cast<size_t>(taps.count));
  for (int32_t i = 0; i < target; ++i) {
    const double centre = (i + 0.5) * scale - 0.5;
    const int32_t first = static_cast<int32_t>(std::floor(centre - support)) + 1;
    double sum = 0;
    for (int32_t k = 0; k < taps.count; ++k) {
      w[static_cast<size_t>(k)] = CatmullRom((first + k - centre) / widen);
      sum += w[static_cast<size_t>(k)];
    }
    // Positions outside the picture take the edge's pixel: their weight
    // moves to the edge, and the window starts inside.
    std::vector<double> folded(static_cast<size_t>(taps.count), 0);
    const int32_t start = std::clamp(first, 0, std::max(0, source - taps.count));
    for (int32_t k = 0; k < taps.count; ++k) {
      const int32_t at = std::clamp(first + k, 0, source - 1);
      const int32_t slot = std::clamp(at - start, 0, taps.count - 1);
      folded[static_cast<size_t>(slot)] += w[static_cast<size_t>(k)] / sum;
    }
    taps.first[static_cast<size_t>(i)] = start;
    int32_t total = 0;
    int32_t* out = &taps.weights[static_cast<size_t>(i) * static_cast<size_t>(taps.count)];
    for (int32_t k = 0; k < taps.count; ++k) {
      out[k] = static_cast<int32_t>(std::lround(folded[static_cast<size_t>(k)] * (1 << kWeightBits)));
      total += out[k];
    }
    // Rounding left over goes to the centre tap, so flat areas stay flat.
    out[std::clamp(static_cast<int32_t>(std::lround(centre)) - start, 0, taps.count - 1)] +=
        (1 << kWeightBits) - total;
  }
  return taps;
}

// sum[i] += wa * a[i] + wb * b[i] for i < count.
void AddWeightedRows(int32_t* sum, const uint8_t* a, const uint8_t* b, int32_t wa, int32_t wb, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  // Bytes of a and b interleaved as 16-bit lanes (a0 b0 a1 b1 ...) times
  // (wa wb ...), each pair added into 32 bits: 16 bytes a step.
  const __m128i zero = _mm_setzero_si128();
  const __m128i weights =
      _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(wb) << 16 | (static_cast<uint32_t>(wa) & 0xFFFFu)));
  for (; i + 16 <= count; i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i halves[2] = {_mm_unpacklo_epi8(va, vb), _mm_unpackhi_epi8(va, vb)};
    for (int h = 0; h < 2; ++h) {
      const __m128i quarters[2] = {_mm_unpacklo_epi8(halves[h], zero), _mm_unpackhi_epi8(halves[h], zero)};
      for (int q = 0; q < 2; ++q) {
        auto* s = reinterpret_cast<__m128i*>(sum + i + 8 * h + 4 * q);
        _mm_storeu_si128(s, _mm_add_epi32(_mm_loadu_si128(s), _mm_madd_epi16(quarters[q], weights)));
      }
    }
  }
#endif
  for (; i < count; ++i) sum[i] += wa * a[i] + wb * b[i];
}

// sum[c] = the sum over k < n of w[k] times byte c of the pixel at p + 4k.
void WeightedPixelSum(const uint8_t* p, const int32_t* w, int32_t n, int32_t sum[4]) {
  int32_t k = 0;
#if defined(__SSE2__)
  // Two taps at a time: the two pixels' bytes interleaved as 16-bit lanes
  // (B0 B1 G0 G1 R0 R1 A0 A1) times (w0 w1 ...), each pair added into 32
  // bits; the weights fit 16 bits (kWeightBits is 14).
  const __m128i zero = _mm_setzero_si128();
  __m128i acc = zero;
  for (; k + 1 < n; k += 2) {
    int32_t two[2];
    std::memcpy(two, p + 4 * k, sizeof(two));
    const __m128i pair =
        _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(two[0]), _mm_cvtsi32_si128(two[1])), zero);
    const auto weights = static_cast<int32_t>(static_cast<uint32_t>(w[k + 1]) << 16 |
                                              (static_cast<uint32_t>(w[k]) & 0xFFFFu));
    acc = _mm_add_epi32(acc, _mm_madd_epi16(pair, _mm_set1_epi32(weights)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), acc);
#else
  for (int c = 0; c < 4; ++c) sum[c] = 0;
#endif
  for (; k < n; ++k) {
    for (int c = 0; c < 4; ++c) sum[c] += w[k] * p[4 * k + c];
  }
}

// A fixed-point sum back to a byte.
uint8_t Channel(int32_t sum) {
  return static_cast<uint8_t>(std::clamp((sum + (1 << (kWeightBits - 1))) >> kWeightBits, 0, 255));
}

// The picture with each block x block square averaged into one pixel (a
// partial square at the right or bottom edge averages what it has).
Bitmap32 BoxShrink(const Bitmap32& picture, int32_t block) {
  const int32_t width = (picture.Width() + block - 1) / block;
  const int32_t height = (picture.Height() + block - 1) / block;
  Bitmap32 out;
  out.SetSizeForOverwrite(width, height);
  std::vector<uint32_t> sum(static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    const int32_t rows = std::min(block, picture.Height() - y * block);
    for (int32_t r = 0; r < rows; ++r) {
      const uint32_t* in = picture.Row(y * block + r);
      for (int32_t x = 0; x < picture.Width(); ++x) {
        uint32_t* s = &sum[3 * static_cast<size_t>(x / block)];
        s[0] += (in[x] >> 16) & 0xFF;
        s[1] += (in[x] >> 8) & 0xFF;
        s[2] += in[x] & 0xFF;
      }
    }
    uint32_t* row = out.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const auto count = static_cast<uint32_t>(rows * std::min(block, picture.Width() - x * block));
      const uint32_t* s = &sum[3 * static_cast<size_t>(x)];
      row[x] = 0xFF000000u | ((s[0] + count / 2) / count) << 16 | ((s[1] + count / 2) / count) << 8 |
               ((s[2] + count / 2) / count);
    }
  }
  return out;
}

}  // namespace

FitSize FitWithin(int32_t width, int32_t height, int32_t max_width, int32_t max_height) {
  if (width <= max_width && height <= max_height) return {width, height};
  const double scale = std::min(static_cast<double>(max_width) / width, static_cast<double>(max_height) / height);
  return {std::max(1, static_cast<int32_t>(std::lround(width * scale))),
          std::max(1, static_cast<int32_t>(std::lround(height * scale)))};
}

Bitmap32 ReducePicture(const Bitmap32& picture, int32_t width, int32_t height) {
  if (picture.Width() == width && picture.Height() == height) return picture;
  // A large reduction first averages whole blocks, which reads each pixel
  // once; the filter then does the last factor of two to three.
  const int32_t block = std::max(1, std::min(picture.Width() / width, picture.Height() / height) / 2);
  const Bitmap32 shrunk = block > 1 ? BoxShrink(picture, block) : Bitmap32();
  const Bitmap32& source = block > 1 ? shrunk : picture;
  const int32_t sw = source.Width();
  const int32_t sh = source.Height();
  // Columns first, into a picture of the new height: each output row is a
  // weighted sum of whole source rows, byte by byte (the channels need no
  // unpacking, and the loop runs over one long run of bytes).
  const Taps down = MakeTaps(sh, height);
  Bitmap32 rows;
  rows.SetSizeForOverwrite(sw, height);
  const size_t row_bytes = static_cast<size_t>(sw) * 4;
  std::vector<int32_t> sum(row_bytes);
  for (int32_t y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    const int32_t first = down.first[static_cast<size_t>(y)];
    const int32_t* w = &down.weights[static_cast<size_t>(y) * static_cast<size_t>(down.count)];
    const int32_t n = std::min(down.count, sh - first);
    for (int32_t k = 0; k < n; k += 2) {
      // An odd last row goes with itself at weight 0.
      const int32_t next = k + 1 < n ? k + 1 : k;
      AddWeightedRows(sum.data(), reinterpret_cast<const uint8_t*>(source.Row(first + k)),
                      reinterpret_cast<const uint8_t*>(source.Row(first + next)), w[k], next > k ? w[next] : 0,
                      row_bytes);
    }
    auto* out = reinterpret_cast<uint8_t*>(rows.Row(y));
    for (size_t i = 0; i < row_bytes; ++i) out[i] = Channel(sum[i]);
  }
  // Then rows, into the new width.
  const Taps across = MakeTaps(sw, width);
  Bitmap32 out;
  out.SetSizeForOverwrite(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const uint8_t*>(rows.Row(y));
    uint32_t* row = out.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t first = across.first[static_cast<size_t>(x)];
      const uint8_t* p = in + 4 * static_cast<size_t>(first);
      const int32_t* w = &across.weights[static_cast<size_t>(x) * static_cast<size_t>(across.count)];
      const int32_t n = std::min(across.count, sw - first);
      int32_t sum4[4];
      WeightedPixelSum(p, w, n, sum4);
      row[x] = 0xFF000000u | uint32_t{Channel(sum4[2])} << 16 | uint32_t{Channel(sum4[1])} << 8 | Channel(sum4[0]);
    }
  }
  return out;
}

}  // namespace kv
