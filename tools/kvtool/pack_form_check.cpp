#include "tools/kvtool/pack_form_check.h"

#include <optional>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "config/form_object.h"
#include "config/kv_forms.h"

namespace kv::tool {
namespace {

// The index in the file of the first form-text line of each definition; the
// counts have already been read by the loader, so they are numbers.
std::vector<size_t> FormTextStarts(const std::vector<std::string>& lines, size_t forms) {
  std::vector<size_t> starts;
  size_t cursor = 0;
  const auto count = [&](size_t at) -> size_t {
    const std::optional<int32_t> n = at < lines.size() ? ParseInt32(Trim(lines[at])) : std::nullopt;
    return n && *n > 0 ? static_cast<size_t>(*n) : 0;
  };
  for (size_t f = 0; f < forms; ++f) {
    const size_t text_lines = count(cursor + 1);
    starts.push_back(cursor + 2);
    cursor += 1 + text_lines;
    cursor += 1 + count(cursor + 1);
    cursor += 1 + count(cursor + 1);
  }
  return starts;
}

// The "(line N)" at the end of a reader's message: N, and the message
// without it.
std::optional<size_t> TakeLine(std::string& message) {
  const size_t at = message.rfind(" (line ");
  if (at == std::string::npos || message.back() != ')') return std::nullopt;
  const std::optional<int32_t> line = ParseInt32(message.substr(at + 7, message.size() - at - 8));
  if (!line || *line < 1) return std::nullopt;
  message.erase(at);
  return static_cast<size_t>(*line);
}

// The stored line that a line of the rewritten text came from: the rewrite
// only deletes lines (and renames the class in the first).
size_t StoredLine(const std::vector<std::string>& stored, const std::vector<std::string>& rewritten,
                  size_t rewritten_line) {
  size_t s = 0;
  for (size_t r = 1; r < rewritten_line && r < rewritten.size(); ++r) {
    ++s;
    while (s < stored.size() && stored[s] != rewritten[r]) ++s;
  }
  return s < stored.size() ? s : stored.size() - 1;
}

}  // namespace

void CheckFormFile(const std::string& path) {
  const std::string name = NamePart(path);
  TKVForms forms;
  try {
    forms.LoadFromFile(path);
  } catch (const Error& e) {
    throw Error("kvtool pack: " + name + " is damaged: " + e.what());
  }
  const std::optional<std::string> bytes = ReadSmallFile(path);
  const std::vector<std::string> lines = bytes ? SplitLines(*bytes) : std::vector<std::string>{};
  const std::vector<size_t> starts = FormTextStarts(lines, forms.Items().size());
  for (size_t i = 0; i < forms.Items().size(); ++i) {
    TKVForm form = *forms.Items()[i];
    const std::string text = BuildFormText(form);
    try {
      ReadFormText(text);
    } catch (const Error& e) {
      std::string message = e.what();
      std::string where;
      if (const std::optional<size_t> line = TakeLine(message)) {
        const std::vector<std::string> rewritten = SplitLines(text);
        where = " at line " + std::to_string(starts[i] + StoredLine(form.Lines, rewritten, *line) + 1);
      }
      throw Error("kvtool pack: " + name + " is damaged: form \"" + Cp1252ToUtf8(form.Name) + "\": " + Cp1252ToUtf8(message) +
                  where);
    }
  }
  try {
    forms.Find("MainWindow");
  } catch (const Error&) {
    throw Error("kvtool pack: " + name + " has no form named \"MainWindow\", the configuration window");
  }
}

}  // namespace kv::tool
