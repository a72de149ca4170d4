// Round trip of the user's xscreensaver preferences: for any file, product
// name and install path, what install writes reads back (by xscreensaver's
// rules) as exactly one entry with that name and command, every other
// resource and entry unchanged; removing it gives the other entries back.
// Input: a flag byte, then name, path and file separated by 0x01 bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "xscreensaver/preferences_edit.h"
#include "xscreensaver/programs_list.h"
#include "xscreensaver/resource_file.h"

namespace {

using namespace kv::xss;

// Prints the source line of the failing check; the macro below makes every later Check pass its
// own __LINE__.
void Check(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "round trip broken: line %d\n", line);
  std::abort();
}
#define Check(condition) Check(condition, __LINE__)

std::vector<ProgramEntry> Entries(const ResourceFile& file) {
  const Resource* programs = FindResource(file, "programs");
  // A file without a "programs" resource has no entries.
  return programs ? SplitProgramEntries(programs->value) : std::vector<ProgramEntry>{};
}

bool SameEntry(const ProgramEntry& a, const ProgramEntry& b) {
  return a.enabled == b.enabled && a.visual == b.visual && a.label == b.label && a.command == b.command;
}

// The resources other than those install edits, last value of each name.
std::vector<std::pair<std::string, std::string>> Others(const ResourceFile& file) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& r : file.resources) {
    if (kv::SameText(r.key, "programs") || kv::SameText(r.key, "mode") || kv::SameText(r.key, "selected")) continue;
    // Only the resource that FindResource returns for the key is kept, so a repeated name adds one
    // pair. The lower-cased key makes names that differ only in case compare equal.
    if (FindResource(file, r.key) == &r) out.emplace_back(kv::LowerCase(r.key), r.value);
  }
  return out;
}

// Cuts off the text up to the next 0x01 and drops the separator. With no 0x01 it returns all that
// is left and leaves rest empty, so "ab\x01cd" gives "ab" and rest "cd".
std::string_view Take(std::string_view& rest) {
  const size_t end = rest.find('\x01');
  const std::string_view part = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Only the low bit of the flag byte is used; it decides whether install also selects the entry.
  const bool select = (data[0] & 1) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string label = SafeLabel(kv::Cp1252ToUtf8(Take(rest)));
  const std::string path = "/" + std::string(Take(rest)) + "/demo.scr";
  // The rest of the input, 0x01 bytes included, is the preferences text.
  const std::string prefs(rest);

  std::string command;
  try {
    command = HackCommand(path);
  } catch (const kv::Error&) {
    // A command may fail only for a path holding a newline or NUL; any other failure aborts.
    Check(path.find_first_of(std::string_view("\n\0", 2)) != std::string::npos);
    return 0;
  }
  // The file is parsed before the edit, as the baseline for every comparison below.
  const ResourceFile before = ReadResourceFile(prefs);
  AddedProgram added;
  try {
    added = AddProgram(prefs, label, command, select);
  } catch (const kv::Error&) {
    // Install may fail only on a file holding NUL.
    Check(prefs.find('\0') != std::string::npos);
    return 0;
  }
  const ResourceFile after = ReadResourceFile(added.text);

  std::vector<ProgramEntry> kept;
  // Entries that already run the command are expected to be replaced, so only the others must
  // survive in order.
  for (const auto& e : Entries(before)) {
    if (!RunsCommand(e, command)) kept.push_back(e);
  }
  const std::vector<ProgramEntry> entries = Entries(after);
  Check(entries.size() == kept.size() + 1);
  size_t ours = 0;
  for (size_t i = 0; i < kept.size(); ++i) Check(SameEntry(entries[i], kept[i]));
  for (const auto& e : entries) ours += RunsCommand(e, command) ? 1 : 0;
  Check(ours == 1);
  // The new entry is the last one, enabled, with no visual, and its index is its position after
  // the kept entries.
  const ProgramEntry& entry = entries.back();
  Check(entry.enabled && entry.visual.empty() && entry.label == label && entry.command == command);
  Check(added.index == kept.size());
  Check(Others(after) == Others(before));
  if (select) {
    Check(FindResource(after, "mode")->value == "one");
    Check(FindResource(after, "selected")->value == std::to_string(added.index));
  }

  // added.previous lets removal restore the mode and selection that were there before install.
  const RemovedProgram removed = RemoveProgram(added.text, command, added.previous);
  Check(removed.removed == 1);
  const ResourceFile back = ReadResourceFile(removed.text);
  const std::vector<ProgramEntry> left = Entries(back);
  // The entries that ran the command before install are not expected back; only the kept ones are,
  // in the same order.
  Check(left.size() == kept.size());
  for (size_t i = 0; i < kept.size(); ++i) Check(SameEntry(left[i], kept[i]));
  Check(Others(back) == Others(before));
  // After a selecting install, "mode" and "selected" must be present or absent exactly as before,
  // with the same values.
  if (select) {
    for (const char* key : {"mode", "selected"}) {
      const Resource* was = FindResource(before, key);
      const Resource* now = FindResource(back, key);
      Check((was == nullptr) == (now == nullptr));
      if (was) Check(was->value == now->value);
    }
  }
  return 0;
}
