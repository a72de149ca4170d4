/*
 * Converts a Windows or enhanced metafile to an SVG document at a given pixel size through libwmf
 * or emf2svg. Each path first walks the file's records with its own bounds checks and hands the
 * library a checked copy. CheckedWmf rewrites the largest-record size, and EmfToSvg passes only
 * the bytes up to the end record, with the description fields cleared. A failed check or a failed
 * conversion surfaces as kv::Error through Fail.
 */
#include "image/metafile_svg.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "base/error.h"
#include "image/little_endian.h"

namespace kv {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw Error("Metafile: " + what); }

struct WmfApiCloser {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// The library trusts the header's largest-record size and each record's
// size. Records must lie inside the file; returns a copy of the file whose
// largest-record size is the one its records have.
std::vector<unsigned char> CheckedWmf(std::span<const uint8_t> file) {
  // A file starting with the placeable key has its standard header 22 bytes later; header_bytes
  // comes from that header's size field, counted in 16-bit words.
  const size_t start = ReadLe32(file.data()) == 0x9AC6CDD7u ? 22 : 0;
  if (file.size() < start + 18) Fail("header cut short");
  const size_t header_bytes = 2 * ReadLe16(file.data() + start + 2);
  if (header_bytes < 18 || header_bytes > file.size() - start) Fail("bad header size");
  uint32_t largest = 3;
  for (size_t at = start + header_bytes;;) {
    if (file.size() - at < 6) Fail("end record missing");
    const uint64_t words = ReadLe32(file.data() + at);
    if (words < 3 || words > (file.size() - at) / 2) Fail("bad record size");
    // Starts at 3, the smallest record the walk accepts; records of 3, 5 and 3 words leave 5,
    // which is written into bytes 12 to 15 of the standard header, low byte first.
    largest = std::max(largest, static_cast<uint32_t>(words));
    // A record with function 0 ends the walk; without one, the walk reaches the end of the file
    // and fails.
    if (ReadLe16(file.data() + at + 4) == 0) break;
    at += static_cast<size_t>(words) * 2;
  }
  std::vector<unsigned char> bytes(file.begin(), file.end());
  for (int i = 0; i < 4; ++i) bytes[start + 12 + i] = static_cast<unsigned char>(largest >> (8 * i));
  return bytes;
}

std::string WmfToSvg(std::span<const uint8_t> file, int32_t width, int32_t height) {
  std::vector<unsigned char> bytes = CheckedWmf(file);
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmfAPI* raw = nullptr;
  if (wmf_api_create(&raw, flags, &options) != wmf_E_None || raw == nullptr) {
    if (raw) wmf_api_destroy(raw);
    Fail("the metafile library cannot start");
  }
  // From here the unique_ptr closes the library handle on every throw; the memory source is closed
  // by hand after a failed scan and after playing.
  const std::unique_ptr<wmfAPI, WmfApiCloser> api(raw);
  if (wmf_mem_open(api.get(), bytes.data(), static_cast<long>(bytes.size())) != wmf_E_None)
    Fail("bad metafile");
  wmfD_Rect bbox{};
  if (wmf_scan(api.get(), 0, &bbox) != wmf_E_None) {
    wmf_mem_close(api.get());
    Fail("bad metafile records");
  }
  wmf_svg_t* svg = WMF_SVG_GetData(api.get());
  svg->out = wmf_stream_create(api.get(), nullptr);
  svg->Description = nullptr;
  // The picture is the frame the placeable header states (in points to the
  // library), not only the part the records draw on.
  if (file.size() >= 22 && ReadLe16(file.data()) == 0xCDD7 && ReadLe16(file.data() + 2) == 0x9AC6 &&
      ReadLe16(file.data() + 14) != 0) {
    const float points = 72.0f / static_cast<float>(ReadLe16(file.data() + 14));
    const auto at = [&](size_t offset) {
      return static_cast<float>(static_cast<int16_t>(ReadLe16(file.data() + offset))) * points;
    };
    bbox.TL = {at(6), at(8)};
    bbox.BR = {at(10), at(12)};
  }
  svg->bbox = bbox;
  svg->width = static_cast<unsigned int>(width);
  svg->height = static_cast<unsigned int>(height);
  const wmf_error_t played = wmf_play(api.get(), 0, &bbox);
  char* text = nullptr;
  unsigned long length = 0;
  // The stream is destroyed before the memory source is closed; its text is copied into out and
  // then released through the library.
  wmf_stream_destroy(api.get(), svg->out, &text, &length);
  wmf_mem_close(api.get());
  std::string out = text ? std::string(text, length) : std::string();
  if (text) wmf_free(api.get(), text);
  if (played != wmf_E_None || out.empty()) Fail("the metafile cannot be drawn");
  return out;
}

// The converter trusts the header's texts and the record sizes: they must lie
// inside the file. Returns the bytes up to the end record.
size_t CheckEmfRecords(std::span<const uint8_t> file) {
  if (file.size() < 88) Fail("header cut short");
  const uint64_t header = ReadLe32(file.data() + 4);
  if (header < 88 || header > file.size() || header % 4 != 0) Fail("bad header size");
  if (ReadLe32(file.data() + 48) > file.size()) Fail("the header states more bytes than the file holds");
  const uint64_t description = ReadLe32(file.data() + 60);
  const uint64_t description_at = ReadLe32(file.data() + 64);
  // The description holds that many 16-bit characters and must lie between the fixed 88-byte
  // header and the header's end.
  if (description > 0 && (description_at < 88 || description_at + 2 * description > header)) {
    Fail("bad description");
  }
  // The pixel-format fields exist only in headers of 100 bytes or more.
  if (header >= 100) {
    const uint64_t format_size = ReadLe32(file.data() + 88);
    const uint64_t format_at = ReadLe32(file.data() + 92);
    if (format_size > 0 && (format_at < 100 || format_at + format_size > file.size()))
      Fail("bad pixel format");
  }
  size_t at = static_cast<size_t>(header);
  while (file.size() - at >= 8) {
    const uint64_t size = ReadLe32(file.data() + at + 4);
    if (size < 8 || size % 4 != 0 || size > file.size() - at) Fail("bad record size");
    at += static_cast<size_t>(size);
    // Record type 14 ends the walk: with a 108-byte header followed by records of 40 and 20 bytes,
    // the second of type 14, the result is 168.
    if (ReadLe32(file.data() + at - size) == 14) return at;
  }
  Fail("end record missing");
}

std::string EmfToSvg(std::span<const uint8_t> file, int32_t width, int32_t height) {
  const size_t end = CheckEmfRecords(file);
  std::vector<char> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
  // The description text is not drawn; without it the converter has none to
  // misread.
  std::fill(bytes.begin() + 60, bytes.begin() + 68, '\0');
  generatorOptions options{};
  options.nameSpace = nullptr;
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  options.imgWidth = width;
  options.imgHeight = height;
  char* text = nullptr;
  size_t length = 0;
  const int ok = emf2svg(bytes.data(), bytes.size(), &text, &length, &options);
  std::string out = text ? std::string(text, length) : std::string();
  std::free(text);
  if (!ok || out.empty()) Fail("the enhanced metafile cannot be drawn");
  return out;
}

}  // namespace

std::string MetafileToSvg(MetafileKind kind, const uint8_t* data, size_t size, int32_t width,
                          int32_t height) {
  const std::span<const uint8_t> file(data, size);
  // Both sizes must be positive before either converter runs; they are passed on as the SVG's
  // width and height.
  if (width <= 0 || height <= 0) Fail("no picture size");
  return kind == MetafileKind::Wmf ? WmfToSvg(file, width, height) : EmfToSvg(file, width, height);
}

}  // namespace kv
