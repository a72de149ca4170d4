/*
 * Reads the picture size that a Windows metafile or an enhanced metafile states in its header,
 * converted to pixels at 96 per inch. IsWmf and IsEmf test only the leading bytes. The Read
 * functions test those bytes again and throw through Fail when a header is cut short or
 * inconsistent. Every multi-byte read follows a size check on the span. Header frames and bounds
 * pass through Scaled, while a window extent taken from the records is used as it stands, with its
 * sign dropped.
 */
#include "image/metafile_header.h"

#include <cmath>
#include <span>
#include <string>

#include "base/error.h"
#include "image/little_endian.h"

namespace kv {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw Error("Metafile: " + what); }

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint32_t kEmfSignature = 0x464D4520u;  // " EMF"
constexpr uint32_t kSetWindowExt = 0x020C;

// A standard metafile header: type 1 or 2, 9 words, version 1 or 3.
bool IsStandardWmfHeader(std::span<const uint8_t> file) {
  if (file.size() < 18) return false;
  const uint32_t type = ReadLe16(file.data());
  const uint32_t words = ReadLe16(file.data() + 2);
  const uint32_t version = ReadLe16(file.data() + 4);
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// Converts an extent in units of per_inch to pixels at 96 per inch, with the sign dropped and the
// result capped at 1000000: 1440 units at 1440 per inch give 96, and 21000 hundredths of a
// millimetre (2540 per inch) give 793.7, rounded to 794.
int32_t Scaled(int64_t extent, double per_inch) {
  const double pixels = std::fabs(static_cast<double>(extent)) * 96.0 / per_inch;
  return pixels > 1e6 ? 1000000 : static_cast<int32_t>(std::lround(pixels));
}

}  // namespace

bool IsWmf(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  return (file.size() >= 4 && ReadLe32(file.data()) == kPlaceableKey) || IsStandardWmfHeader(file);
}

MetafileSize ReadWmfSize(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  if (file.size() >= 4 && ReadLe32(file.data()) == kPlaceableKey) {
    if (file.size() < 22) Fail("placeable header cut short");
    const int32_t left = ReadLeS16(file.data() + 6), top = ReadLeS16(file.data() + 8);
    const int32_t right = ReadLeS16(file.data() + 10), bottom = ReadLeS16(file.data() + 12);
    const uint32_t inch = ReadLe16(file.data() + 14);
    if (inch == 0) Fail("no units per inch");
    if (!IsStandardWmfHeader(file.subspan(22))) Fail("bad header after the placeable header");
    return {Scaled(right - left, inch), Scaled(bottom - top, inch)};
  }
  if (!IsStandardWmfHeader(file)) Fail("not a metafile");
  // Records: size in words (32 bits), function (16 bits), parameters.
  size_t at = 18;
  while (file.size() - at >= 6) {
    const uint64_t words = ReadLe32(file.data() + at);
    const uint32_t function = ReadLe16(file.data() + at + 4);
    // Stops at a record under 3 words or one that reaches past the end, so at never passes the
    // file size and the subtraction in the loop test cannot wrap.
    if (words < 3 || words > (file.size() - at) / 2) break;
    if (function == kSetWindowExt && words >= 5) {
      // Width comes from the record's second parameter and height from its first; both lose their
      // sign.
      return {std::abs(ReadLeS16(file.data() + at + 8)), std::abs(ReadLeS16(file.data() + at + 6))};
    }
    if (function == 0) break;
    at += static_cast<size_t>(words) * 2;
  }
  return {};
}

bool IsEmf(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  return file.size() >= 44 && ReadLe32(file.data()) == 1 && ReadLe32(file.data() + 40) == kEmfSignature;
}

MetafileSize ReadEmfSize(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  if (!IsEmf(data, size)) Fail("not an enhanced metafile");
  const uint32_t header_size = ReadLe32(file.data() + 4);
  if (header_size < 88 || header_size > file.size()) Fail("header cut short");
  const int64_t frame_w = int64_t{ReadLeS32(file.data() + 32)} - ReadLeS32(file.data() + 24);
  const int64_t frame_h = int64_t{ReadLeS32(file.data() + 36)} - ReadLeS32(file.data() + 28);
  if (frame_w != 0 && frame_h != 0) return {Scaled(frame_w, 2540.0), Scaled(frame_h, 2540.0)};
  // Bounds are inclusive, so 0 to 99 gives 100 pixels; they are used only when the frame is empty
  // in either direction.
  const int64_t bounds_w = int64_t{ReadLeS32(file.data() + 16)} - ReadLeS32(file.data() + 8) + 1;
  const int64_t bounds_h = int64_t{ReadLeS32(file.data() + 20)} - ReadLeS32(file.data() + 12) + 1;
  return {Scaled(bounds_w, 96.0), Scaled(bounds_h, 96.0)};
}

}  // namespace kv
