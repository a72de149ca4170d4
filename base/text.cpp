/*
 * Helpers for ASCII case mapping and comparison, conversion between Windows-1252 and UTF-8, line
 * splitting, trimming, strict 32-bit decimal parsing and reading a whole file. The two encoding
 * functions share kCp1252High: bytes below 0x80 and from 0xA0 to 0xFF are the same number in both
 * encodings, and only the 32 bytes 0x80..0x9F go through the table. ReadSmallFile goes through
 * RegularFile, so a path that is not a regular file gives no value.
 */
#include "base/text.h"

#include <cstdint>
#include <limits>

#include "base/regular_file.h"

namespace kv {
namespace {

// Only the 26 ASCII letters move; every byte of 0x80 and above, including each byte of a UTF-8
// sequence, is returned unchanged.
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Unicode code points of bytes 0x80..0x9F in Windows-1252; 0 where undefined
// (those bytes map to the C1 control of the same value).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// The length is chosen by thresholds on cp. Example: 0xE9 is below 0x800, so two bytes: 0xC0 |
// (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToUpper(c);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToLower(c);
  return out;
}

// Sizes are compared first, so the loop can index both views by the same position; no locale is
// consulted.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToUpper(a[i]) != ToUpper(b[i])) return false;
  }
  return true;
}

// Each input byte yields exactly one code point, so the result is never shorter than the input.
// Byte 0xE9 gives 0xE9, written as C3 A9.
std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    uint32_t cp = c;
    // c - 0x80 is 0..31 here; a 0 entry leaves cp as the byte itself, a C1 control.
    if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) cp = kCp1252High[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

// A lead byte is recognised by its bit pattern, and each following byte adds only its low six
// bits. A lead byte too close to the end of the text falls to the last branch: one byte is
// consumed and '?' is written.
std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c & 0xF8) == 0xF0 && i + 3 < text.size()) {
      // Every four-byte sequence lies above 0xFFFF, so it can never map and becomes '?'.
      cp = 0x110000;  // outside the code page
      len = 4;
    } else {
      cp = 0x110000;
    }
    i += len;
    // Such code points are one byte in Windows-1252 with the same value. Example: C3 A9 gives
    // 0xE9, written as the single byte 0xE9.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    // The search matches a defined table entry, or an undefined slot whose C1 code point equals
    // cp. Because of this, any output of Cp1252ToUtf8 converts back to its original bytes: C2 81
    // gives 0x81, and slot 1 is 0, so byte 0x81 is written.
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (kCp1252High[k] == cp || (kCp1252High[k] == 0 && cp == 0x80u + k)) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

// "a/b\\c" gives "c", a path ending in a separator gives "", and a path with no separator is
// returned whole.
std::string NamePart(std::string_view path) {
  const size_t pos = path.find_last_of("\\/");
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

// CR followed by LF counts as one break. "a\r\n\r\nb" gives "a", "" and "b"; "" gives no lines and
// "\n" gives one empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  // Text after the last break, when there is any, becomes the final line.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Every byte up to 0x20 counts as blank, including tab, CR, LF and NUL. The result points into
// `text`, so it must not outlive it.
std::string_view Trim(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

// Digits are summed in 64 bits, and the loop stops once the value passes 2^31, so a long digit
// string cannot overflow. 2^31 itself is let through so that "-2147483648" parses, and the range
// check after the sign rejects "2147483648".
std::optional<int32_t> ParseInt32(std::string_view text) {
  if (text.empty()) return std::nullopt;
  size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  // A lone "+" or "-" has no digits and is rejected.
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
    return std::nullopt;
  return static_cast<int32_t>(value);
}

// Only space characters are skipped, not tabs.
std::optional<int32_t> ParseInt32AfterBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return ParseInt32(text);
}

// Both a file that cannot be opened and a failed read give no value. The bytes are copied
// unchanged, with no change of encoding.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  RegularFile file(path);
  std::vector<uint8_t> bytes;
  if (!file.IsOpen() || !file.ReadAll(bytes)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace kv
