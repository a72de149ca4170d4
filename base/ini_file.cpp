/*
 * Reads and edits ini text held as a vector of lines. Every lookup scans for the section header,
 * which gives a line range, and then for the key inside that range, so there is no index to keep
 * in step after edits. Writes replace or insert single lines. Text rejoins the lines with the line
 * ending found when the text was read, and Save writes that text to the file's path.
 */
#include "base/ini_file.h"

#include "base/error.h"
#include "base/text.h"
#include "base/user_file.h"

namespace kv {
namespace {

// The section name of a "[name]" line, or no value for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  // Spaces inside the brackets and text after "]" are ignored: "[ General ] ; x" gives "General".
  const std::string_view t = Trim(line);
  // A "[" line without "]" is no header, so it stays part of the section before it.
  if (t.empty() || t.front() != '[') return std::nullopt;
  const size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

// The key of a "key=value" line, or no value for comments and other lines.
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // "key = value" gives "key"; a line starting with "=" gives an empty key name.
  return Trim(t.substr(0, eq));
}

std::string ValueOf(std::string_view line) {
  // Only called on lines KeyName accepted, so an "=" is present. The value is everything after the
  // first one, so "a=b=c" gives "b=c". Only matching outer quotes are removed: '"x"' gives x.
  std::string_view v = Trim(line.substr(line.find('=') + 1));
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

IniFile IniFile::Load(const std::string& path) {
  IniFile ini;
  ini.path_ = path;
  if (auto text = ReadSmallFile(path)) {
    // FromText returns a fresh object with no path, so the path is set again afterwards.
    ini = FromText(*text);
    ini.path_ = path;
    ini.exists_ = true;
  }
  return ini;
}

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  ini.exists_ = true;
  // One CRLF anywhere makes Text end every line with CRLF.
  if (text.find("\r\n") != std::string_view::npos) ini.eol_ = "\r\n";
  ini.lines_ = SplitLines(text);
  return ini;
}

std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i]);
    // The first matching header wins for reads; later duplicates are ignored, though EraseSection
    // removes them all.
    if (!name || !SameText(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Range& range, std::string_view key) const {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    const auto name = KeyName(lines_[i]);
    if (name && SameText(*name, key)) return i;
  }
  return std::nullopt;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section).has_value(); }

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const auto range = FindSection(section);
  if (!range) return keys;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (const auto name = KeyName(lines_[i])) keys.emplace_back(*name);
  }
  return keys;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  return ValueOf(lines_[*line]);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  auto v = Value(section, key);
  return v ? *v : std::string(fallback);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const {
  const auto v = Value(section, key);
  if (!v) return fallback;
  // A value ParseInt32 rejects gives the fallback, as though the key were absent.
  return ParseInt32(*v).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  // Any nonzero integer reads true, for example "2"; a value that does not parse gives the
  // fallback.
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  auto range = FindSection(section);
  if (!range) {
    // A new section gets a blank separator line unless the file is empty or already ends blank.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    std::string header;
    header.reserve(section.size() + 2);
    header.append("[").append(section).append("]");
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
    return;
  }
  if (const auto existing = FindKey(*range, key)) {
    // Keep the key as spelled in the file.
    const std::string& old = lines_[*existing];
    // Spaces around the key are dropped: " Foo = 1" written as 2 becomes "Foo=2".
    lines_[*existing] = std::string(Trim(old.substr(0, old.find('=')))) + "=" + std::string(value);
    return;
  }
  // After the section's last non-blank line.
  size_t at = range->end;
  while (at > range->header + 1 && Trim(lines_[at - 1]).empty()) --at;
  // Inserting before trailing blank lines keeps the gap before the next section. With [A], a=1, a
  // blank line and [B], the new key goes to index 2.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::EraseSection(std::string_view section) {
  // Loops because duplicate sections are possible; the range is searched again after each erase.
  while (const auto range = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  }
}

std::string IniFile::Text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line;
    // The line ending follows every line, the last one included.
    out += eol_;
  }
  return out;
}

bool IniFile::Save() const {
  // An ini made by FromText has no path, so it cannot be saved.
  if (path_.empty()) return false;
  try {
    WriteUserFileAtomic(path_, Text(), 0644);
  } catch (const Error&) {
    return false;
  }
  return true;
}

}  // namespace kv
