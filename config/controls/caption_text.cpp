/*
 * Interprets '&' markers in captions: finds the accelerator, strips the markers for display, and
 * caps window titles.
 */
#include "config/controls/caption_text.h"

namespace kv {

std::optional<char> AcceleratorOf(std::string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // "&&" is a literal ampersand and is skipped whole, so "A&&&B" gives B.
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = caption[i + 1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return std::nullopt;
}

std::string DisplayedCaption(std::string_view caption) {
  std::string shown;
  shown.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // A trailing lone '&' is dropped; with "&&" the second '&' is kept.
      if (i + 1 == caption.size()) break;
      ++i;
    }
    shown += caption[i];
  }
  return shown;
}

std::string_view WindowTitle(std::string_view caption) { return caption.substr(0, kMaxWindowTitleLength); }

}  // namespace kv
