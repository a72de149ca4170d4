#include "xscreensaver/programs_list.h"

#include <cctype>

#include "base/error.h"
#include "xscreensaver/resource_file.h"

namespace kv::xss {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// xscreensaver squeezes runs of blanks and tabs to one blank until the first
// quote, backquote or backslash, strips the end and reads " -root" at the end
// as " --root".
std::string FormatCommand(std::string_view in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const char c = in[i];
    if (c == '\'' || c == '"' || c == '`' || c == '\\') {
      out.append(in.substr(i));
      break;
    }
    if (c == ' ' || c == '\t') {
      while (i < in.size() && (in[i] == ' ' || in[i] == '\t')) ++i;
      out.push_back(' ');
      continue;
    }
    out.push_back(c);
    ++i;
  }
  while (!out.empty() && IsSpace(out.back())) out.pop_back();
  if (out.size() > 7 && out.ends_with(" -root")) out.replace(out.size() - 6, 6, " --root");
  return out;
}

// Longest piece of an entry on one physical line: xscreensaver reads lines
// in pieces of about 1000 bytes and mishandles a "\" at a piece's end.
constexpr size_t kMaxPiece = 200;

}  // namespace

ProgramEntry ParseProgramEntry(std::string_view line) {
  ProgramEntry entry;
  entry.text = std::string(line);
  size_t i = 0;
  auto skip_space = [&] {
    while (i < line.size() && IsSpace(line[i])) ++i;
  };
  skip_space();
  if (i < line.size() && line[i] == '-') {
    entry.enabled = false;
    ++i;
    skip_space();
  }
  const size_t word = i;
  while (i < line.size() && line[i] != ':' && line[i] != '"' && !IsSpace(line[i])) ++i;
  if (i < line.size() && line[i] == ':') {
    entry.visual = std::string(line.substr(word, i - word));
    ++i;
    skip_space();
  } else {
    i = word;
  }
  if (i < line.size() && line[i] == '"') {
    const size_t start = ++i;
    while (i < line.size() && line[i] != '"') ++i;
    entry.label = std::string(line.substr(start, i - start));
    if (i < line.size()) ++i;
    skip_space();
  }
  entry.command = FormatCommand(line.substr(i));
  return entry;
}

std::vector<ProgramEntry> SplitProgramEntries(std::string_view value) {
  std::vector<ProgramEntry> entries;
  size_t start = 0;
  while (start < value.size()) {
    while (start < value.size() && (value[start] == ' ' || value[start] == '\t' || value[start] == '\n')) ++start;
    size_t end = value.find('\n', start);
    if (end == std::string_view::npos) end = value.size();
    entries.push_back(ParseProgramEntry(value.substr(std::min(start, value.size()), end - std::min(start, end))));
    start = end + 1;
  }
  return entries;
}

std::string SafeLabel(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    out.push_back(c == '"' ? '\'' : c == '\\' ? '/' : c);
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out = out.substr(first, out.find_last_not_of(' ') + 1 - first);
  if (out.size() > 100) {
    size_t cut = 100;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    while (!out.empty() && out.back() == ' ') out.pop_back();
  }
  return out;
}

std::string ShellQuote(std::string_view path) {
  std::string out = "'";
  for (const char c : path) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

std::string HackCommand(std::string_view path) {
  if (path.find('\n') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    throw Error("The path " + std::string(path) + " holds a line break: xscreensaver cannot run a program there.");
  }
  const std::string quoted = ShellQuote(path);
  // Before it runs a command through the shell, xscreensaver puts "exec "
  // after the leading words that hold a "=" (a word ends at a blank, quoted
  // or not). An empty command substitution, which holds a blank, ends the
  // first word before any "=" of the path.
  const size_t blank = quoted.find(' ');
  const bool equals_first = quoted.substr(0, blank).find('=') != std::string::npos;
  return (equals_first ? "$( )" : "") + quoted + " --root";
}

bool RunsCommand(const ProgramEntry& entry, std::string_view command) {
  return entry.command == command ||
         (entry.command.size() > command.size() && entry.command.starts_with(command) &&
          entry.command[command.size()] == ' ');
}

std::string EntryText(std::string_view label, std::string_view command) {
  return "\"" + std::string(label) + "\"  " + std::string(command);
}

std::string RenderPrograms(const std::vector<std::string>& entries) {
  std::string out = "programs:\t\t\t\t\t\t\t\t      \\\n";
  if (entries.empty()) return "programs:\n";
  for (size_t e = 0; e < entries.size(); ++e) {
    // Blanks at the ends of an entry mean nothing to xscreensaver.
    std::string_view text = entries[e];
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    const std::string escaped = EscapeResourceText(text);
    out += "\t\t\t\t";
    size_t piece = 0;
    for (size_t i = 0; i < escaped.size();) {
      const size_t unit = escaped[i] == '\\' ? 2 : 1;
      if (piece + unit > kMaxPiece) {
        out += "\\\n";
        piece = 0;
      }
      out.append(escaped, i, unit);
      piece += unit;
      i += unit;
    }
    // Every entry ends in an escaped line break: a last line ending in "\\"
    // would go on into the next resource.
    out += e + 1 < entries.size() ? "\\n\\\n" : "\\n\n";
  }
  return out;
}

}  // namespace kv::xss
