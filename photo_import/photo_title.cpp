/*
 * Builds a display title from the last part of a file name by dropping the extension, blanking
 * underscores and control characters, and collapsing runs of blanks.
 */
#include "photo_import/photo_title.h"

#include "base/text.h"

namespace kv {

std::string TitleFromFileName(std::string_view file_name) {
  std::string name = NamePart(file_name);
  const size_t dot = name.rfind('.');
  // A dot at position 0 keeps a name such as ".hidden" whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  std::string title;
  for (char c : name) {
    // A blank is skipped when the title is empty or already ends in one, so leading blanks and
    // runs collapse as they are met.
    if (c == '_' || static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (c == ' ' && (title.empty() || title.back() == ' ')) continue;
    title += c;
  }
  title = std::string(Trim(title));
  // If nothing is left, as for "___.jpg", the bare name with its extension is returned.
  return title.empty() ? NamePart(file_name) : title;
}

}  // namespace kv
