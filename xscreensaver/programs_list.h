#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::xss {

// The "programs" resource: entries separated by line breaks, each
// "[-] [visual:] [\"Label\"] command", read as xscreensaver reads it.
struct ProgramEntry {
  std::string text;  // the entry as written (after the resource escapes)
  bool enabled = true;
  std::string visual;
  std::optional<std::string> label;
  std::string command;  // blanks squeezed until the first quote or backslash
};

std::vector<ProgramEntry> SplitProgramEntries(std::string_view programs_value);
ProgramEntry ParseProgramEntry(std::string_view text);

// A label that xscreensaver and its settings dialog show as given: control
// characters dropped, double quotes and backslashes made into single quotes
// and slashes, blanks at the ends trimmed, at most 100 bytes (whole UTF-8
// characters). `utf8` must be UTF-8.
std::string SafeLabel(std::string_view utf8);

// `path` quoted for /bin/sh in single quotes.
std::string ShellQuote(std::string_view path);

// The command that runs the program at `path` as an xscreensaver hack, safe
// for the way xscreensaver hands a command to /bin/sh (words holding "="
// before the first blank are taken for variable settings there). Throws
// kv::Error for a path that no entry can hold (a line break).
std::string HackCommand(std::string_view path);

// Whether an entry runs `command` (as written by HackCommand), possibly with
// options the settings dialog appended (such as -fps).
bool RunsCommand(const ProgramEntry& entry, std::string_view command);

// The "programs" resource as lines of a preferences file (ending in "\n"),
// one entry per line, long entries continued over lines.
std::string RenderPrograms(const std::vector<std::string>& entry_texts);

// The entry text for `label` (already safe) running `command`.
std::string EntryText(std::string_view label, std::string_view command);

}  // namespace kv::xss
