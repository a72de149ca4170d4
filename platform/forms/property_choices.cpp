/*
 * Converts form-text identifiers and strings into the alignments, frame styles and QStrings that
 * the control widgets take.
 */
#include "platform/forms/property_choices.h"

namespace kv {

Qt::Alignment HorizontalAlignmentOf(const FormProperty& property) {
  static constexpr std::array<std::pair<std::string_view, Qt::AlignmentFlag>, 3> kNames{{
      {"taLeftJustify", Qt::AlignLeft},
      {"taRightJustify", Qt::AlignRight},
      {"taCenter", Qt::AlignHCenter},
  }};
  // Any other identifier throws through Choose.
  return Choose(property, kNames);
}

int FrameStyleOf(const FormProperty& property) {
  return SameText(IdentifierValue(property), "bsNone") ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken;
}

QString ToQString(std::string_view cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

}  // namespace kv
