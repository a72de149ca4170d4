#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv::xss {

// Edits of the user's ~/.xscreensaver text. Every other line stays as it was;
// the programs resource is written one entry per line, as xscreensaver's
// settings dialog writes it. Each edit throws kv::Error when the text holds a
// NUL byte (xscreensaver would read it differently from this model).

// The selection before an install: the lines (with their line breaks) that
// set "mode" and "selected", no value for a resource the file did not have.
struct Selection {
  std::optional<std::string> mode;
  std::optional<std::string> selected;
  bool programs = true;  // whether the file had a programs list
};

struct AddedProgram {
  std::string text;
  size_t index = 0;    // the new entry's place in the programs list
  Selection previous;  // what "mode" and "selected" were
};

// Takes out the entries that run `command`, appends "label" command, and with
// `select` sets "mode: one" and "selected:" the new entry.
AddedProgram AddProgram(std::string_view prefs, std::string_view label, std::string_view command, bool select);

struct RemovedProgram {
  std::string text;
  size_t removed = 0;     // entries taken out
  bool resources = true;  // whether the text still sets anything
};

// Takes out the entries that run `command`. While the file still selects the
// first of them with "mode: one", the selection goes back to `previous`; a
// "selected" behind them moves with its entry. A list that install added
// goes again when nothing else is in it.
RemovedProgram RemoveProgram(std::string_view prefs, std::string_view command, const Selection& previous);

}  // namespace kv::xss
