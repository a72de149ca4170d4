#pragma once

// Values of form-text properties as the widgets take them: identifiers
// chosen from a class's own names, alignments, frames, texts.

#include <QFrame>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "config/property_values.h"

namespace kv {

// The value an identifier names in `names` (compared without regard to
// case); "Invalid property value" for any other.
template <class Enum, size_t N>
Enum Choose(const FormProperty& property, const std::array<std::pair<std::string_view, Enum>, N>& names) {
  const std::string id = IdentifierValue(property);
  for (const auto& [text, value] : names) {
    if (SameText(text, id)) return value;
  }
  ThrowInvalidValue(property);
}

// taLeftJustify, taRightJustify, taCenter.
Qt::Alignment HorizontalAlignmentOf(const FormProperty& property);

// BorderStyle: bsNone has no frame, anything else the sunken panel.
int FrameStyleOf(const FormProperty& property);

// A Windows-1252 text for Qt.
QString ToQString(std::string_view cp1252);

}  // namespace kv
