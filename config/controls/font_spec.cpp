#include "config/controls/font_spec.h"

#include "base/rounding.h"
#include "base/text.h"
#include "config/controls/property_values.h"

namespace kv {

bool ApplyFontProperty(FontSpec& font, std::string_view member, const FormProperty& property) {
  if (SameText(member, "Name")) {
    font.name = StringValue(property);
  } else if (SameText(member, "Height")) {
    font.height = IntegerValue(property);
  } else if (SameText(member, "Size")) {
    font.height = -MulDiv(IntegerValue(property), kDesignPixelsPerInch, 72);
  } else if (SameText(member, "Color")) {
    font.color = ColorValue(property);
  } else if (SameText(member, "Style")) {
    if (property.value.kind != FormValue::Kind::Set) ThrowInvalidValue(property);
    font.bold = font.italic = font.underline = font.strikeOut = false;
    for (const auto& item : property.value.items) {
      if (SameText(item, "fsBold")) {
        font.bold = true;
      } else if (SameText(item, "fsItalic")) {
        font.italic = true;
      } else if (SameText(item, "fsUnderline")) {
        font.underline = true;
      } else if (SameText(item, "fsStrikeOut")) {
        font.strikeOut = true;
      } else {
        ThrowInvalidValue(property);
      }
    }
  } else if (SameText(member, "Charset") || SameText(member, "Pitch")) {
    return false;
  } else {
    ThrowInvalidValue(property);
  }
  return true;
}

int32_t FontPixelSize(const FontSpec& font) {
  if (font.height < 0) return -font.height;
  if (font.height == 0) return 11;
  return font.height - font.height / 8;
}

}  // namespace kv
