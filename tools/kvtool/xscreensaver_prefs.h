#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::tool {

// The user's xscreensaver preferences file (~/.xscreensaver): resource lines
// "name:<tabs>value", a value continued over lines ending in "\". The
// "programs" value is a list of entries separated by "\n" (backslash, n),
// each "[-] [visual:] [\"Label\"] command args".

// A preferences file made from the resource defaults built into an
// xscreensaver program (its bytes): the "*name: value" strings of the
// preferences that xscreensaver keeps in the file. Empty when none is found.
std::string PrefsFromDefaults(std::string_view program_bytes);

// The entries of the programs list of a preferences file, as written.
std::vector<std::string> ProgramEntries(std::string_view prefs);

// The first word of an entry's command (after "-", a visual and a label).
std::string EntryCommand(std::string_view entry);

// The file with the programs list replaced by `entries`; a file without the
// list gets one at its end. Every other line stays as it was.
std::string WithProgramEntries(std::string_view prefs, const std::vector<std::string>& entries);

}  // namespace kv::tool
