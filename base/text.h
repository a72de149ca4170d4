#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// ASCII upper/lower case; other bytes stay as they are.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Comparison without regard to ASCII letter case.
bool SameText(std::string_view a, std::string_view b);

// Windows-1252 bytes to UTF-8, and back (characters outside 1252 become "?").
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);
// Appends a code point (below 0x110000) in UTF-8.
void AppendUtf8(std::string& out, uint32_t cp);

// The name part of a path: what follows the last "\" or "/".
std::string NamePart(std::string_view path);

// Splits text into lines separated by CR LF, LF or CR. A final line break does
// not start another (empty) line.
std::vector<std::string> SplitLines(std::string_view text);

// Blanks and control characters removed from both ends.
std::string_view Trim(std::string_view text);

// A decimal 32-bit integer with an optional sign, nothing else; no value when
// the text is not one.
std::optional<int32_t> ParseInt32(std::string_view text);

// ParseInt32 after leading blanks, as the platform's integer conversion reads
// counts and typed numbers (" 5" is 5; "5 " is not a number).
std::optional<int32_t> ParseInt32AfterBlanks(std::string_view text);

// Reads a whole (small) text file; no value when it cannot be opened or is
// not a regular file (a FIFO is refused without waiting).
std::optional<std::string> ReadSmallFile(const std::string& path);

}  // namespace kv
