/*
 * Reads, builds and edits xscreensaver preference text line by line. PrefsFromDefaults turns the
 * NUL-separated "*name: value" strings in a program's bytes into a file ordered by kPrefKeys.
 * ProgramEntries uses FindPrograms to locate the programs block, joins its continuation lines and
 * splits the entries. WithProgramEntries swaps that block for RenderPrograms output. EntryCommand
 * picks out the first command word of one entry.
 */
#include "tools/kvtool/xscreensaver_prefs.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/text.h"

namespace kv::tool {
namespace {

// The preferences xscreensaver keeps in the user's file, in its order.
constexpr const char* kPrefKeys[] = {
    "timeout",       "cycle",          "lock",          "lockTimeout",       "passwdTimeout",
    "visualID",      "installColormap", "verbose",      "splash",            "splashDuration",
    "demoCommand",   "nice",           "memoryLimit",   "fade",              "unfade",
    "fadeSeconds",   "fadeTicks",      "dpmsEnabled",   "dpmsQuickoffEnabled", "dpmsStandby",
    "dpmsSuspend",   "dpmsOff",        "grabDesktopImages", "grabVideoFrames", "chooseRandomImages",
    "imageDirectory", "mode",          "textMode",      "textLiteral",       "textFile",
    "textProgram",   "textURL",        "dialogTheme",   "pointerHysteresis", "authWarningSlack",
    "ignoreUninstalledPrograms", "programs",
};

// Strips blanks and tabs at both ends and a CR at the end, so a CRLF line compares like an LF
// line. A leading CR is kept.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The lines [first, end) of the programs resource, if there is one.
struct Block {
  size_t first = 0;
  size_t end = 0;
};

// Comment lines starting with # or ! never match. A leading '*' and everything up to the last '.'
// of the name are dropped, so both "*programs:" and "xscreensaver.programs:" count.
bool IsProgramsLine(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  if (t.empty() || t.front() == '#' || t.front() == '!') return false;
  const size_t colon = t.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view name = TrimBlanks(t.substr(0, colon));
  if (!name.empty() && name.front() == '*') name.remove_prefix(1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
  return name == "programs";
}

// Checked after trimming, so blanks or a CR after the backslash still continue the line.
bool Continues(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  return !t.empty() && t.back() == '\\';
}

std::optional<Block> FindPrograms(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsProgramsLine(lines[i])) continue;
    size_t end = i + 1;
    for (size_t j = i; j < lines.size() && Continues(lines[j]); ++j) end = j + 2;
    // Only the first programs resource in the text is used.
    return Block{i, std::min(end, lines.size())};
  }
  return std::nullopt;
}

// Splits on the two characters backslash-n, not on a real line break, and drops entries that are
// empty after trimming. Example: "a\n b\n" gives "a" and "b"; the final empty piece is dropped.
std::vector<std::string> SplitEntries(std::string_view value) {
  std::vector<std::string> entries;
  size_t start = 0;
  // The <= lets the loop examine the text after the last separator; `start` then jumps past the
  // end, which stops the loop.
  while (start <= value.size()) {
    size_t end = value.find("\\n", start);
    if (end == std::string_view::npos) end = value.size();
    const std::string_view entry = TrimBlanks(value.substr(start, end - start));
    if (!entry.empty()) entries.emplace_back(entry);
    start = end + 2;
  }
  return entries;
}

std::string RenderPrograms(const std::vector<std::string>& entries) {
  // An empty list becomes a bare "programs:" line. Otherwise the header continues onto one
  // tab-indented line per entry, each ending in a literal \n, and every line except the last ends
  // in a continuing backslash.
  if (entries.empty()) return "programs:\n";
  std::string out = "programs:\t\t\t\t\t\t\t\t      \\\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    out += "\t\t\t\t" + entries[i] + "\t\t\t\t    \\n";
    out += i + 1 < entries.size() ? "\\\n" : "\n";
  }
  return out;
}

// A final line break adds no empty line, so "a\nb\n" and "a\nb" both give two lines. Empty lines
// in the middle are kept.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string PrefsFromDefaults(std::string_view bytes) {
  std::map<std::string, std::string, std::less<>> found;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view s = bytes.substr(start, end - start);
    start = end + 1;
    // Only strings of at least three characters that start with '*' and contain a colon are read.
    if (s.size() < 3 || s.front() != '*') continue;
    const size_t colon = s.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name(TrimBlanks(s.substr(1, colon - 1)));
    // The first value found for a name wins, and later duplicates are ignored.
    if (!found.count(name)) found.emplace(name, std::string(TrimBlanks(s.substr(colon + 1))));
  }
  // Without a programs default the result is empty, even if other preferences were found.
  if (!found.count("programs")) return "";
  std::string out =
      "# XScreenSaver Preferences File\n"
      "# Written by kvtool from the built-in defaults of xscreensaver.\n\n";
  // Only names listed in kPrefKeys are written, in that list's order. Every other default is
  // dropped.
  for (const char* key : kPrefKeys) {
    const auto it = found.find(key);
    if (it == found.end()) continue;
    if (it->first == "programs") {
      out += "\n" + RenderPrograms(SplitEntries(it->second)) + "\n";
    } else {
      // Names shorter than seven characters get a second tab to line up the values, e.g. "lock:"
      // followed by two tabs.
      out += it->first + ":\t" + (it->first.size() < 7 ? "\t" : "") + it->second + "\n";
    }
  }
  return out;
}

std::vector<std::string> ProgramEntries(std::string_view prefs) {
  const std::vector<std::string> lines = Lines(prefs);
  const auto block = FindPrograms(lines);
  if (!block) return {};
  std::string value;
  for (size_t i = block->first; i < block->end; ++i) {
    std::string_view line = TrimBlanks(lines[i]);
    // FindPrograms matched this line through IsProgramsLine, so a colon is known to be present.
    // Only the text after it is part of the value.
    if (i == block->first) line = line.substr(line.find(':') + 1);
    if (!line.empty() && line.back() == '\\') line.remove_suffix(1);
    value += line;
    // A blank stands in for each removed continuation, so words on adjacent lines stay separate.
    value += ' ';
  }
  return SplitEntries(value);
}

std::string EntryCommand(std::string_view entry) {
  std::string_view rest = TrimBlanks(entry);
  // A leading "-" marks a disabled entry and is skipped.
  if (!rest.empty() && rest.front() == '-') rest = TrimBlanks(rest.substr(1));
  // A visual: one word ending in ":" before the command.
  const size_t space = rest.find_first_of(" \t");
  if (space != std::string_view::npos && space > 0 && rest[space - 1] == ':') rest = TrimBlanks(rest.substr(space));
  if (!rest.empty() && rest.front() == '"') {
    const size_t close = rest.find('"', 1);
    // An unclosed label quote leaves no command, so the result is empty.
    rest = close == std::string_view::npos ? std::string_view() : TrimBlanks(rest.substr(close + 1));
  }
  // Example: `- GL: "Pictures" kvss --root` loses the "-", the visual and the label, which leaves
  // "kvss".
  return std::string(rest.substr(0, rest.find_first_of(" \t")));
}

std::string WithProgramEntries(std::string_view prefs, const std::vector<std::string>& entries) {
  std::vector<std::string> lines = Lines(prefs);
  const std::string rendered = RenderPrograms(entries);
  std::string out;
  const auto block = FindPrograms(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The rendered list goes where the old block began, and that block's own lines are skipped.
    if (block && i == block->first) out += rendered;
    if (block && i >= block->first && i < block->end) continue;
    out += lines[i] + "\n";
  }
  // Without a block, the list is appended after a blank line, unless the text is empty or already
  // ends in a blank line. For example, "a: 1\n" becomes "a: 1\n\nprograms:...".
  if (!block) out += (out.empty() || out.ends_with("\n\n") ? "" : "\n") + rendered;
  return out;
}

}  // namespace kv::tool
