/*
 * Turns parsed form property values into typed results, throwing through ThrowInvalidValue on any
 * type mismatch. ApplyFontProperty matches one Font member by name, without regard to case, and
 * passes the value to these readers.
 */
#include "config/property_values.h"

#include <limits>

#include "base/error.h"
#include "base/rounding.h"
#include "base/text.h"

namespace kv {

void ThrowInvalidValue(const FormProperty& property) {
  throw Error("Invalid property value: " + property.name + " (line " + std::to_string(property.line) + ")");
}

int32_t IntegerValue(const FormProperty& property) {
  const FormValue& v = property.value;
  // Accepts INT32_MIN through UINT32_MAX, so both signed and unsigned 32-bit forms fit. The casts
  // then wrap: 4278190095 ($FF00000F) gives -16777201, and -5 stays -5.
  if (v.kind != FormValue::Kind::Integer || v.integer < std::numeric_limits<int32_t>::min() ||
      v.integer > std::numeric_limits<uint32_t>::max()) {
    ThrowInvalidValue(property);
  }
  // Values written as unsigned 32-bit hexadecimal ($FF00000F) keep their bits.
  return static_cast<int32_t>(static_cast<uint32_t>(v.integer));
}

bool BooleanValue(const FormProperty& property) {
  if (property.value.kind != FormValue::Kind::Boolean) ThrowInvalidValue(property);
  return property.value.boolean;
}

std::string StringValue(const FormProperty& property) {
  if (property.value.kind != FormValue::Kind::String) ThrowInvalidValue(property);
  return property.value.text;
}

std::string IdentifierValue(const FormProperty& property) {
  if (property.value.kind != FormValue::Kind::Identifier) ThrowInvalidValue(property);
  return property.value.text;
}

TColor ColorValue(const FormProperty& property) {
  // A colour identifier must be known to ColorFromIdentifier; every other kind goes to
  // IntegerValue, which throws unless the value is an integer.
  if (property.value.kind == FormValue::Kind::Identifier) {
    if (auto color = ColorFromIdentifier(property.value.text)) return *color;
    ThrowInvalidValue(property);
  }
  return IntegerValue(property);
}

bool ApplyFontProperty(FontSpec& font, std::string_view member, const FormProperty& property) {
  if (SameText(member, "Name")) {
    font.name = StringValue(property);
  } else if (SameText(member, "Height")) {
    font.height = IntegerValue(property);
  } else if (SameText(member, "Size")) {
    // Size is in points. It is scaled by kDesignPixelsPerInch over 72 and stored negated in
    // height, so Size and Height write the same field and whichever comes later wins.
    font.height = -MulDiv(IntegerValue(property), kDesignPixelsPerInch, 72);
  } else if (SameText(member, "Color")) {
    font.color = ColorValue(property);
  } else if (SameText(member, "Style")) {
    if (property.value.kind != FormValue::Kind::Set) ThrowInvalidValue(property);
    // All four flags are cleared first, so the set replaces the whole style and an empty set gives
    // a plain font; an unknown item throws after the earlier items were applied.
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

}  // namespace kv
