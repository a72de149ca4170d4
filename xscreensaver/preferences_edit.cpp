/*
 * Makes install and uninstall edits to ~/.xscreensaver text by reparsing it with ReadResourceFile,
 * finding the last resource for a key and splicing new lines in by physical line range. Lines
 * outside that range are copied through JoinLines unchanged. AddProgram records the previous mode
 * and selected lines, and whether a programs list existed, in a Selection. RemoveProgram later
 * uses that Selection to put them back. Each splice reparses the text it is given, because earlier
 * edits shift the line numbers.
 */
#include "xscreensaver/preferences_edit.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "xscreensaver/programs_list.h"
#include "xscreensaver/resource_file.h"

namespace kv::xss {
namespace {

constexpr const char* kPrograms = "programs";
constexpr const char* kMode = "mode";
constexpr const char* kSelected = "selected";

ResourceFile Read(std::string_view prefs) {
  // The NUL check runs before parsing, so no edit ever works from a model that xscreensaver would
  // read differently.
  if (prefs.find('\0') != std::string_view::npos) {
    throw Error("~/.xscreensaver holds a NUL byte, so it is not a text file; xscreensaver cannot read it either. "
                "Repair or remove it first.");
  }
  return ReadResourceFile(prefs);
}

// The text with the lines of `key`'s last resource replaced by `lines` (which
// end in "\n"), or with `lines` added at the end when there is none.
std::string Replaced(std::string_view prefs, std::string_view key, const std::string& lines) {
  const ResourceFile file = Read(prefs);
  const Resource* resource = FindResource(file, key);
  // With no such resource, `first` and `end` are both append_line. The new lines then go before a
  // final resource left open, or at the very end when no resource is open.
  const size_t first = resource ? resource->first_line : file.append_line;
  const size_t end = resource ? resource->end_line : file.append_line;
  return JoinLines(file, 0, first) + lines + JoinLines(file, end, file.lines.size());
}

// The text without the lines of `key`'s last resource.
std::string Without(std::string_view prefs, std::string_view key) {
  // A missing key returns the text unchanged. Otherwise an empty replacement removes the
  // resource's lines.
  return FindResource(Read(prefs), key) ? Replaced(prefs, key, "") : std::string(prefs);
}

std::string ValueLine(std::string_view key, std::string_view value) {
  const std::string escaped = EscapeResourceText(value);
  // A blank, which the reader strips, keeps a last "\\" from continuing the line.
  const char* end = escaped.ends_with("\\") ? " \n" : "\n";
  // Keys shorter than seven characters get two tabs, others get one. For example, "mode" and "one"
  // give "mode:\t\tone\n".
  return std::string(key) + ":" + (key.size() < 7 ? "\t\t" : "\t") + escaped + end;
}

// The lines of `key`'s last resource; a resource left open at the end of the
// text as a line of its own.
std::optional<std::string> LinesOf(const ResourceFile& file, std::string_view key) {
  const Resource* resource = FindResource(file, key);
  if (!resource) return std::nullopt;
  // The resource's raw lines do not end in a line break here. Rebuilding it from its value gives a
  // complete line, so it cannot merge with whatever later follows it in a splice.
  if (resource->end_line == file.lines.size() && file.append_line < file.lines.size()) {
    return ValueLine(key, resource->value);
  }
  return JoinLines(file, resource->first_line, resource->end_line);
}

std::optional<std::string> ValueOf(const ResourceFile& file, std::string_view key) {
  const Resource* resource = FindResource(file, key);
  if (!resource) return std::nullopt;
  return resource->value;
}

std::vector<ProgramEntry> Entries(const ResourceFile& file) {
  const Resource* programs = FindResource(file, kPrograms);
  // A file without a programs resource gives an empty list.
  return programs ? SplitProgramEntries(programs->value) : std::vector<ProgramEntry>{};
}

std::string WithEntries(std::string_view prefs, const std::vector<ProgramEntry>& entries) {
  std::vector<std::string> texts;
  // Only the written text of each entry is kept. RenderPrograms escapes it and splits long entries
  // across lines.
  for (const auto& entry : entries) texts.push_back(entry.text);
  return Replaced(prefs, kPrograms, RenderPrograms(texts));
}

std::optional<long> Number(const std::optional<std::string>& text) {
  // Both a missing value and text that ParseInt32 rejects give no number.
  if (!text) return std::nullopt;
  const auto value = ParseInt32(*text);
  if (!value) return std::nullopt;
  return *value;
}

}  // namespace

AddedProgram AddProgram(std::string_view prefs, std::string_view label, std::string_view command, bool select) {
  const ResourceFile file = Read(prefs);
  AddedProgram added;
  // The selection is captured from the original text, before any edit, so RemoveProgram can
  // restore exactly these lines.
  added.previous = {LinesOf(file, kMode), LinesOf(file, kSelected), FindResource(file, kPrograms) != nullptr};
  std::vector<ProgramEntry> kept;
  for (auto& entry : Entries(file)) {
    // Entries that already run the command are dropped so a reinstall does not add a second entry.
    // RunsCommand also matches entries with options appended after the command.
    if (!RunsCommand(entry, command)) kept.push_back(std::move(entry));
  }
  // The new entry goes last, so its index is the number of kept entries. For example, five entries
  // with one match give index 4.
  added.index = kept.size();
  kept.push_back(ParseProgramEntry(EntryText(label, command)));
  added.text = WithEntries(prefs, kept);
  if (select) {
    // Each Replaced call reparses the text just produced, so the second splice finds the lines in
    // their new positions.
    added.text = Replaced(added.text, kMode, ValueLine(kMode, "one"));
    added.text = Replaced(added.text, kSelected, ValueLine(kSelected, std::to_string(added.index)));
  }
  return added;
}

RemovedProgram RemoveProgram(std::string_view prefs, std::string_view command, const Selection& previous) {
  const ResourceFile file = Read(prefs);
  RemovedProgram result;
  std::vector<ProgramEntry> kept;
  std::vector<size_t> removed_at;
  const std::vector<ProgramEntry> entries = Entries(file);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (RunsCommand(entries[i], command)) {
      removed_at.push_back(i);
    } else {
      kept.push_back(entries[i]);
    }
  }
  result.removed = removed_at.size();
  result.text = std::string(prefs);
  // When nothing runs the command, the text comes back unchanged and `removed` is 0.
  if (removed_at.empty()) return result;
  result.text = WithEntries(prefs, kept);
  // The programs resource goes away only when nothing is left in it and the file did not have one
  // before the install.
  if (kept.empty() && !previous.programs) result.text = Without(result.text, kPrograms);

  // Mode and selected are read from the text before this removal, where the selected index still
  // refers to the old list.
  const auto mode = ValueOf(file, kMode);
  const auto selected = Number(ValueOf(file, kSelected));
  // The selection is restored only while it still points at the first removed entry with mode
  // "one". Any other choice the user made is left alone.
  if (selected && *selected == static_cast<long>(removed_at.front()) && mode && SameText(*mode, "one")) {
    // Still ours: the selection goes back.
    auto restore = [&](const char* key, const std::optional<std::string>& lines) {
      if (lines) {
        result.text = Replaced(result.text, key, *lines);
        return;
      }
      result.text = Without(result.text, key);
    };
    restore(kMode, previous.mode);
    restore(kSelected, previous.selected);
  } else if (selected && *selected > static_cast<long>(removed_at.front())) {
    long before = 0;
    // The index moves down by the number of removed entries before it. Example: with entries 2 and
    // 5 removed and selected at 7, two were before it, so selected becomes 5.
    for (const size_t at : removed_at) before += static_cast<long>(at) < *selected ? 1 : 0;
    result.text = Replaced(result.text, kSelected, ValueLine(kSelected, std::to_string(*selected - before)));
  }
  // The final text is reparsed to report whether any resource is still set.
  result.resources = !Read(result.text).resources.empty();
  return result;
}

}  // namespace kv::xss
