#include "photo_import/reduce_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

uint32_t Pack(int32_t r, int32_t g, int32_t b) {
  const auto channel = [](int32_t v) {
    return static_cast<uint32_t>(std::clamp((v + (1 << (kWeightBits - 1))) >> kWeightBits, 0, 255));
  };
  return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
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
  const int32_t sw = picture.Width();
  const int32_t sh = picture.Height();
  // Rows first, into a picture of the new width.
  const Taps across = MakeTaps(sw, width);
  Bitmap32 rows;
  rows.SetSizeForOverwrite(width, sh);
  for (int32_t y = 0; y < sh; ++y) {
    const uint32_t* in = picture.Row(y);
    uint32_t* out = rows.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t* p = in + across.first[static_cast<size_t>(x)];
      const int32_t* w = &across.weights[static_cast<size_t>(x) * static_cast<size_t>(across.count)];
      int32_t r = 0, g = 0, b = 0;
      for (int32_t k = 0; k < across.count && across.first[static_cast<size_t>(x)] + k < sw; ++k) {
        r += w[k] * static_cast<int32_t>((p[k] >> 16) & 0xFF);
        g += w[k] * static_cast<int32_t>((p[k] >> 8) & 0xFF);
        b += w[k] * static_cast<int32_t>(p[k] & 0xFF);
      }
      out[x] = Pack(r, g, b);
    }
  }
  // Then columns, a whole output row at a time.
  const Taps down = MakeTaps(sh, height);
  Bitmap32 out;
  out.SetSizeForOverwrite(width, height);
  std::vector<int32_t> sum(static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    const int32_t first = down.first[static_cast<size_t>(y)];
    const int32_t* w = &down.weights[static_cast<size_t>(y) * static_cast<size_t>(down.count)];
    for (int32_t k = 0; k < down.count && first + k < sh; ++k) {
      if (w[k] == 0) continue;
      const uint32_t* in = rows.Row(first + k);
      for (int32_t x = 0; x < width; ++x) {
        sum[3 * static_cast<size_t>(x)] += w[k] * static_cast<int32_t>((in[x] >> 16) & 0xFF);
        sum[3 * static_cast<size_t>(x) + 1] += w[k] * static_cast<int32_t>((in[x] >> 8) & 0xFF);
        sum[3 * static_cast<size_t>(x) + 2] += w[k] * static_cast<int32_t>(in[x] & 0xFF);
      }
    }
    uint32_t* row = out.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      row[x] = Pack(sum[3 * static_cast<size_t>(x)], sum[3 * static_cast<size_t>(x) + 1],
                    sum[3 * static_cast<size_t>(x) + 2]);
    }
  }
  return out;
}

}  // namespace kv
