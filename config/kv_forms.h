#pragma once

// The form definition file: every designed window's text and actions.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/action_list.h"

namespace kv {

class TKVCProject;

class TKVForm {
 public:
  std::string Name;
  std::vector<std::string> Lines;  // the form text as stored
  TActionList Actions;

  // Stores the form text and takes Name from its first line.
  void SetText(std::string_view text);
  // The same for the lines of a text that are joined with CR LF (a last
  // empty line then only ends the text).
  void SetLines(std::vector<std::string> lines);
};

class TKVForms {
 public:
  // Empties the collection, then reads the file. Throws kv::Error on a
  // damaged file; the definitions read before the fault stay.
  void LoadFromFile(const std::string& path);
  void Clear();
  // The first definition of that name (without regard to case); throws
  // kv::Error when there is none.
  const TKVForm& Find(std::string_view name) const;
  const std::vector<std::unique_ptr<TKVForm>>& Items() const { return items_; }

 private:
  std::vector<std::unique_ptr<TKVForm>> items_;
};

// The definition's text rewritten for creation (CR LF joined); takes the
// definition's Name again.
std::string BuildFormText(TKVForm& form);
// Replaces the project's placeholders in a (multi-line) text, apostrophes
// of the replacements doubled.
std::string SubstitutePlaceholders(std::string_view text, const TKVCProject& project);

}  // namespace kv
