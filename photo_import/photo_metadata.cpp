/*
 * Reads a photo's orientation and title from its raw EXIF block and XMP text. LoadExif puts the
 * APP1 prefix libexif expects in front of the block and parses it. Entry searches two directories,
 * and the text helpers turn XPTitle, ImageDescription or an XMP element into UTF-8. PhotoTitle
 * tries those sources in a fixed order, and Clean flattens and trims each candidate, so a title of
 * blanks alone falls through to the next source. Each call parses the block anew and frees it
 * through Exif's deleter.
 */
#include "photo_import/photo_metadata.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"

namespace kv {
namespace {

// Drops libexif's reference, so the parsed data is released when an Exif handle leaves scope.
struct ExifDeleter {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};
using Exif = std::unique_ptr<ExifData, ExifDeleter>;

// libexif reads a block that starts with the APP1 "Exif" header.
Exif LoadExif(std::span<const uint8_t> exif) {
  // A block under 8 bytes, or over 0xFFFF * 16 = 1,048,560 bytes, gives no data; callers then fall
  // back to orientation 1 or to the XMP title.
  if (exif.size() < 8 || exif.size() > 0xFFFF * 16) return nullptr;
  // The six prefix bytes go in front of a copy of the block; the input span stays as it is.
  std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), exif.begin(), exif.end());
  // The cap above keeps the size within unsigned int; the handle owns whatever libexif returns.
  return Exif(exif_data_new_from_data(block.data(), static_cast<unsigned int>(block.size())));
}

// IFD 0 is searched before the Exif sub-directory, so a tag found in both is taken from IFD 0;
// null when neither has it.
ExifEntry* Entry(ExifData* data, ExifTag tag) {
  for (const ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF}) {
    if (ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag)) return entry;
  }
  return nullptr;
}

// XPTitle: UCS-2 little-endian whatever the block's byte order.
std::string XpText(const ExifEntry& entry) {
  std::string out;
  // Reads the text two bytes at a time. An odd last byte is ignored, a zero unit ends the text,
  // and surrogate units are dropped. For example, bytes 41 00 42 00 00 00 give "AB".
  for (size_t i = 0; i + 1 < entry.size; i += 2) {
    const uint32_t unit = entry.data[i] | uint32_t{entry.data[i + 1]} << 8;
    if (unit == 0) break;
    if (unit < 0xD800 || unit > 0xDFFF) AppendUtf8(out, unit);
  }
  return out;
}

// An ASCII entry's text; bytes beyond ASCII are taken as UTF-8 when they are
// that, else as Windows-1252.
std::string AsciiText(const ExifEntry& entry) {
  // The text stops at the first zero byte, or at the entry's size when it has none.
  std::string text(reinterpret_cast<const char*>(entry.data), entry.size);
  text = text.substr(0, text.find('\0'));
  // When IsUtf8Text accepts the text it is kept as is; otherwise every byte is read as
  // Windows-1252.
  return IsUtf8Text(text) ? text : Cp1252ToUtf8(text);
}

// Descriptions cameras write by themselves.
bool IsCameraFiller(const std::string& text) {
  // The whole text is compared in upper case after Clean has trimmed it, so " Sony dsc " counts as
  // filler but "SONY DSC 2" does not.
  const std::string upper = UpperCase(text);
  for (const char* filler : {"OLYMPUS DIGITAL CAMERA", "SONY DSC", "DIGITAL CAMERA", "DCIM", "EXIF_JPEG_PICTURE",
                             "DEFAULT", "SAMSUNG", "IMAGE", "PICTURE", "KODAK", "MINOLTA DIGITAL CAMERA"}) {
    if (upper == filler) return true;
  }
  return false;
}

// Carriage returns, line feeds and tabs become spaces before the trim, so a caption of several
// lines stays on one line; runs of spaces inside it are kept.
std::string Clean(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return std::string(Trim(text));
}

// The text of an XML element's first rdf:li (or its own text), entities
// resolved.
std::string XmpProperty(std::string_view xmp, std::string_view element) {
  // The first occurrence of the opening tag wins, whatever attributes follow its name; without a
  // closing tag the result is empty.
  const std::string open = "<" + std::string(element);
  size_t at = xmp.find(open);
  if (at == std::string_view::npos) return "";
  const size_t end = xmp.find("</" + std::string(element), at);
  if (end == std::string_view::npos) return "";
  std::string_view body = xmp.substr(at, end - at);
  // Of several rdf:li items, such as language alternatives, only the first listed is read.
  const size_t li = body.find("<rdf:li");
  if (li != std::string_view::npos) body = body.substr(li);
  const size_t start = body.find('>');
  if (start == std::string_view::npos) return "";
  body = body.substr(start + 1);
  // The text stops at the next tag, so nested markup inside the item is not read.
  body = body.substr(0, body.find('<'));
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '&') {
      out += body[i];
      continue;
    }
    // An ampersand with no later semicolon ends the text there; named entities other than the five
    // listed are dropped whole.
    const size_t semi = body.find(';', i);
    if (semi == std::string_view::npos) break;
    const std::string_view name = body.substr(i + 1, semi - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      uint32_t cp = 0;
      for (const char c : name.substr(hex ? 2 : 1)) {
        // Digits are decimal, or a-f in either case for a hex reference; any other character stops
        // the number. For example, "&#233;" gives 233 and "&#x41;" gives 65.
        const int digit = c >= '0' && c <= '9' ? c - '0' : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
        // Stopping once cp passes 0x10FFFF keeps further digits from overflowing it.
        if (digit < 0 || cp > 0x10FFFF) break;
        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
      }
      // Only code points 1 to 0xFFFF are written; a zero or larger value drops the reference.
      if (cp > 0 && cp < 0x10000) AppendUtf8(out, cp);
    }
    // Moves to the semicolon, and the loop's increment steps past it.
    i = semi;
  }
  return out;
}

}  // namespace

// A block that does not parse, an orientation entry that is missing, not SHORT or too short, or a
// value outside 1 to 8 all give 1, so callers can apply the result without checking it.
int ExifOrientation(std::span<const uint8_t> exif) {
  const Exif data = LoadExif(exif);
  if (!data) return 1;
  ExifEntry* entry = Entry(data.get(), EXIF_TAG_ORIENTATION);
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->size < 2) return 1;
  // Read in the block's own byte order, II or MM.
  const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
  return value >= 1 && value <= 8 ? value : 1;
}

std::string PhotoTitle(std::span<const uint8_t> exif, std::string_view xmp) {
  if (const Exif data = LoadExif(exif)) {
    // An XPTitle that is empty after cleaning falls through to ImageDescription.
    if (ExifEntry* entry = Entry(data.get(), EXIF_TAG_XP_TITLE)) {
      const std::string title = Clean(XpText(*entry));
      if (!title.empty()) return title;
    }
    if (ExifEntry* entry = Entry(data.get(), EXIF_TAG_IMAGE_DESCRIPTION)) {
      // Only ASCII-typed descriptions are read, and the camera-filler test applies only to this
      // source, not to XMP.
      if (entry->format == EXIF_FORMAT_ASCII) {
        const std::string title = Clean(AsciiText(*entry));
        if (!title.empty() && !IsCameraFiller(title)) return title;
      }
    }
  }
  // Runs even when no EXIF block parsed; an empty xmp string finds nothing and gives empty text.
  for (const char* element : {"dc:title", "dc:description"}) {
    const std::string title = Clean(XmpProperty(xmp, element));
    if (!title.empty()) return title;
  }
  return "";
}

}  // namespace kv
