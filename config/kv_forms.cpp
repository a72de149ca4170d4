/*
 * Reads the form definition file into TKVForms and prepares a stored form text for creation.
 * LoadFromFile splits the file into lines and walks them with FileCursor, whose position only
 * moves forward. Each form is a text line count with that many lines, then an action line count
 * with that many lines, then a count of lines that are skipped. Each TKVForm takes its Name from
 * the header line of its text through NameFromHeader. BuildFormText renews that Name, rewrites the
 * header's class and drops event lines, frame lines and the first visibility line, and
 * SubstitutePlaceholders then fills in the project's settings.
 */
#include "config/kv_forms.h"

#include <iterator>

#include "base/error.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "project/kvc_project.h"

namespace kv {
namespace {

// "object MainWindow: TfmSkin" -> "MainWindow": what lies between the first
// 7 characters and the first ":".
std::string NameFromHeader(std::string_view first_line) {
  const size_t colon = first_line.find(':');
  // The colon must be at position 7 or later; with no colon, or one inside the first seven
  // characters, the name is empty.
  if (colon == std::string_view::npos || colon < 7) return {};
  return std::string(first_line.substr(7, colon - 7));
}

std::string JoinLines(const std::vector<std::string>& lines, size_t first, size_t count) {
  size_t size = 0;
  // Reserves the length of each line plus two bytes for its CR LF; the last line's two bytes stay
  // spare.
  for (size_t i = first; i < first + count; ++i) size += lines[i].size() + 2;
  std::string text;
  text.reserve(size);
  for (size_t i = first; i < first + count; ++i) {
    if (i != first) text += "\r\n";
    text += lines[i];
  }
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// An event assignment: "On" and then no lower-case letter.
bool IsEventLine(std::string_view line) {
  // "OnClick" and a bare "On" count; "Online" and "ONCLICK" do not, since the test is
  // case-sensitive.
  return line.size() >= 2 && line[0] == 'O' && line[1] == 'n' &&
         (line.size() == 2 || line[2] < 'a' || line[2] > 'z');
}

bool IsFrameLine(std::string_view line) {
  return StartsWithNoCase(line, "BORDERICONS") || StartsWithNoCase(line, "BORDERSTYLE") ||
         StartsWithNoCase(line, "FORMSTYLE");
}

void ReplaceAll(std::string& text, std::string_view marker, const std::string& replacement) {
  size_t at = text.find(marker);
  while (at != std::string::npos) {
    text.replace(at, marker.size(), replacement);
    // Searching resumes after the inserted text, so a replacement that contains the marker is not
    // expanded again and the loop ends.
    at = text.find(marker, at + replacement.size());
  }
}

std::string DoubleApostrophes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out += c;
    // For example, "It's" becomes "It''s", the way an apostrophe is written inside a quoted
    // form-text string.
    if (c == '\'') out += '\'';
  }
  return out;
}

// A folder, a FIFO or a device is refused by name instead of being read.
std::string ReadWholeFile(const std::string& path) {
  RegularFile file(path);
  if (!file.IsOpen()) throw Error("Cannot open the form definition file " + path + ": " + file.Reason());
  std::vector<uint8_t> bytes;
  if (!file.ReadAll(bytes)) throw Error("Cannot read the form definition file " + path);
  return std::string(bytes.begin(), bytes.end());
}

// Walks the lines of the form definition file.
class FileCursor {
 public:
  explicit FileCursor(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // The count on the line after the cursor, which then rests on it.
  int32_t NextCount(const char* what) {
    ++at_;
    if (at_ >= lines_.size()) throw Error(CutShort());
    const auto value = ParseInt32AfterBlanks(lines_[at_]);
    if (!value) {
      throw Error(std::string("Invalid ") + what + " \"" + lines_[at_] + "\" at line " +
                  std::to_string(at_ + 1) + " of the form definition file");
    }
    return *value;
  }
  // The `count` lines after the cursor (joined with CR LF); the cursor then
  // rests on the last of them.
  std::vector<std::string> Take(int32_t count) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    // A zero or negative count takes nothing. at_ stays below lines_.size() because NextCount
    // throws otherwise, so the count of remaining lines cannot wrap.
    if (n > lines_.size() - 1 - at_) throw Error(CutShort());
    // The taken lines are moved out, and the cursor never returns to them.
    std::vector<std::string> taken(
        std::make_move_iterator(lines_.begin() + static_cast<std::ptrdiff_t>(at_ + 1)),
        std::make_move_iterator(lines_.begin() + static_cast<std::ptrdiff_t>(at_ + 1 + n)));
    at_ += n;
    return taken;
  }
  void Skip(int32_t count) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (n > lines_.size() - 1 - at_) throw Error(CutShort());
    at_ += n;
  }

 private:
  std::string CutShort() const {
    return "The form definition file ends early: " + std::to_string(lines_.size()) + " lines";
  }

  std::vector<std::string> lines_;
  size_t at_ = 0;
};

}  // namespace

void TKVForm::SetText(std::string_view text) {
  Lines = SplitLines(text);
  Name = Lines.empty() ? std::string() : NameFromHeader(Lines[0]);
}

void TKVForm::SetLines(std::vector<std::string> lines) {
  // As the lines joined and split again: a last empty line ends the text.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  Lines = std::move(lines);
  Name = Lines.empty() ? std::string() : NameFromHeader(Lines[0]);
}

void TKVForms::LoadFromFile(const std::string& path) {
  Clear();
  std::vector<std::string> lines = SplitLines(ReadWholeFile(path));
  if (lines.empty()) throw Error("The form definition file is empty");
  // The first line counts the forms. A zero or negative count reads no form and throws nothing,
  // and any lines after the last form are ignored.
  const auto forms = ParseInt32AfterBlanks(lines[0]);
  if (!forms) throw Error("Invalid form count \"" + lines[0] + "\" at line 1 of the form definition file");
  FileCursor cursor(std::move(lines));
  for (int32_t f = 0; f < *forms; ++f) {
    const int32_t text_lines = cursor.NextCount("form text line count");
    // A form needs at least one text line, its header.
    if (text_lines <= 0) throw Error("Form definition " + std::to_string(f + 1) + " has no form text");
    std::vector<std::string> form_text = cursor.Take(text_lines);
    // NextCount runs before Take, so the action count line comes straight after the last text
    // line.
    std::vector<std::string> action_text = cursor.Take(cursor.NextCount("action line count"));
    for (auto& line : action_text) {
      // An empty action line becomes a single blank before the lines are joined for the action
      // list.
      if (line.empty()) line = " ";
    }
    auto form = std::make_unique<TKVForm>();
    form->Actions.LoadFromText(JoinLines(action_text, 0, action_text.size()));
    form->SetLines(std::move(form_text));
    items_.push_back(std::move(form));
    // The trailing block is counted and then passed over unread.
    cursor.Skip(cursor.NextCount("count"));
  }
}

void TKVForms::Clear() { items_.clear(); }

const TKVForm& TKVForms::Find(std::string_view name) const {
  for (const auto& form : items_) {
    if (SameText(form->Name, name)) return *form;
  }
  throw Error("Form \"" + std::string(name) + "\" not found");
}

std::string BuildFormText(TKVForm& form) {
  // Name is renewed from the stored header, so changes made to Lines since loading are seen; an
  // empty Lines gives an empty Name and an empty text.
  form.Name = form.Lines.empty() ? std::string() : NameFromHeader(form.Lines[0]);
  std::vector<std::string> lines = form.Lines;
  if (lines.empty()) return {};
  // Only the class changes: "object Main: TfmSkin" becomes "object Main: TfmKVConfigWindow", and a
  // header without a name gives "object : TfmKVConfigWindow".
  lines[0] = "object " + form.Name + ": TfmKVConfigWindow";
  bool visible_deleted = false;
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  for (auto& line : lines) {
    // The tests use the trimmed line, so indentation does not matter, while kept lines keep their
    // indentation.
    const std::string_view tested = Trim(line);
    bool drop = IsEventLine(tested) || IsFrameLine(tested);
    // Only the first line starting with VISIBLE, in any case, is dropped, whichever object it
    // belongs to; later ones stay.
    if (!drop && !visible_deleted && StartsWithNoCase(tested, "VISIBLE")) drop = visible_deleted = true;
    if (!drop) kept.push_back(std::move(line));
  }
  return JoinLines(kept, 0, kept.size());
}

std::string SubstitutePlaceholders(std::string_view text, const TKVCProject& project) {
  std::string out(text);
  ReplaceAll(out, "<ScreensaverName>", DoubleApostrophes(project.Setting.ProductName));
  ReplaceAll(out, "<CompanyName>", DoubleApostrophes(project.Setting.Publisher));
  ReplaceAll(out, "<Website>", DoubleApostrophes(project.Setting.Website));
  return out;
}

}  // namespace kv
