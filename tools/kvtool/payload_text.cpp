/*
 * Converts the text a pack carries into Windows-1252: project.ini's settings, the form file and
 * media file names. Each input is first tested for UTF-8, and one that is not UTF-8 is returned
 * unchanged, as already Windows-1252. File names go through PayloadName, which transliterates.
 * Other text goes through Utf8ToCp1252Exact, which fails naming the setting or form line. Because
 * ProjectInCp1252 and MediaPayloadNames both convert names with PayloadName, a [FileList] key or
 * music name converts to the same bytes as the file it names.
 */
#include "tools/kvtool/payload_text.h"

#include <map>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/text.h"
#include "package/payload.h"
#include "tools/kvtool/pack_project.h"

namespace kv::tool {
namespace {

// The sections of the payload's settings records.
constexpr const char* kSections[] = {"FileList", "General", "Default", "Advance", "UI"};

// MusicFile and PreviewFile hold file names, so their values convert as names rather than exactly.
bool IsNameValue(const std::string& section, const std::string& key) {
  return SameText(section, "Advance") && (SameText(key, "MusicFile") || SameText(key, "PreviewFile"));
}

}  // namespace

IniFile ProjectInCp1252(const IniFile& project) {
  // A file that is not UTF-8 comes back whole; otherwise only the kSections sections are copied
  // into the new file.
  if (!IsUtf8Text(project.Text())) return project;
  IniFile converted = IniFile::FromText("");
  for (const std::string section : kSections) {
    const bool names = SameText(section, "FileList");
    for (const auto& key : project.ReadSection(section)) {
      const std::string value = project.ReadString(section, key, "");
      // `what` names the section and key in the error for a character Windows-1252 cannot hold.
      const std::string what = "kvtool pack: project.ini, [" + section + "] " + key;
      converted.WriteString(section, names ? PayloadName(key) : Utf8ToCp1252Exact(key, what),
                            IsNameValue(section, key) ? PayloadName(value) : Utf8ToCp1252Exact(value, what));
    }
  }
  return converted;
}

std::string FormFileInCp1252(const std::string& bytes) {
  if (!IsUtf8Text(bytes)) return bytes;
  // The line is what an author looks for.
  std::string out;
  size_t line = 1;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    out += Utf8ToCp1252Exact(std::string_view(bytes).substr(start, end - start),
                             std::string("kvtool pack: ") + kFormFileName + ", line " + std::to_string(line));
    ++line;
    start = end;
  }
  return out;
}

std::string PayloadName(const std::string& name) { return IsUtf8Text(name) ? Utf8ToCp1252Name(name) : name; }

std::vector<std::string> MediaPayloadNames(const std::vector<std::string>& names) {
  std::vector<std::string> payload;
  std::map<std::string, std::string> taken;  // payload name -> file name
  for (const std::string& name : names) {
    const std::string converted = PayloadName(name);
    // A name whose conversion reads back differently has lost letters to transliteration. Names
    // not in UTF-8 are kept as they are, so they are never warned about.
    if (Cp1252ToUtf8(converted) != name && IsUtf8Text(name)) {
      Warn("'" + name + "' is packed as '" + Cp1252ToUtf8(converted) +
           "': Windows-1252, the payload's encoding, has no letter for the rest");
    }
    // Names are compared after conversion and byte for byte, so two files that differ only in
    // letters Windows-1252 lacks collide, and the error names both.
    const auto [at, fresh] = taken.emplace(converted, name);
    if (!fresh) {
      throw Error("kvtool pack: '" + at->second + "' and '" + name + "' would both be packed as '" +
                  Cp1252ToUtf8(converted) + "'; rename one of them");
    }
    payload.push_back(converted);
  }
  return payload;
}

}  // namespace kv::tool
