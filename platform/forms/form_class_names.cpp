/*
 * Recognises class names written in a form text by comparing them, without regard to case, against
 * a fixed list of eighteen canonical spellings, and returns the list's own spelling.
 */
#include "platform/forms/form_class_names.h"

#include <array>

#include "base/text.h"

namespace kv {
namespace {

constexpr std::array<std::string_view, 18> kClasses{
    "TForm",       "TEdit",      "TfmKVCOnfigWindow", "TLabel", "TMyShape",     "TButton",
    "TMyButton",   "TPanel",     "TShape",            "TMyBevel", "TBitBtn",    "TPageControl",
    "TImage",      "TKVPreview", "TKVThumbnail2",     "TMyMemo", "TCheckBox",   "TTabSheet",
};

}  // namespace

std::optional<std::string> CanonicalClassName(std::string_view written) {
  for (std::string_view name : kClasses) {
    if (SameText(name, written)) return std::string(name);
  }
  return std::nullopt;
}

// An exact comparison, so it expects the spelling CanonicalClassName returns.
bool IsWindowClass(std::string_view canonical) { return canonical == "TForm" || canonical == "TfmKVCOnfigWindow"; }

}  // namespace kv
