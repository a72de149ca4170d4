#pragma once

// Typed reading of form-text property values; each throws kv::Error naming
// the property and its line when the value has another type.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/controls/color_table.h"
#include "config/controls/font_spec.h"
#include "config/form_object.h"

namespace kv {

int32_t IntegerValue(const FormProperty& property);
bool BooleanValue(const FormProperty& property);
// A string (Windows-1252 bytes as stored).
std::string StringValue(const FormProperty& property);
// An identifier such as alClient or taCenter.
std::string IdentifierValue(const FormProperty& property);
// A colour name or an integer colour.
TColor ColorValue(const FormProperty& property);

// Applies one `Font.<member>` property (the member name without "Font.");
// returns false for a member that is not about the look (Charset, Pitch).
// Throws kv::Error for a malformed value or an unknown member.
bool ApplyFontProperty(FontSpec& font, std::string_view member, const FormProperty& property);

// "Invalid property value" for the property, naming it and its line.
[[noreturn]] void ThrowInvalidValue(const FormProperty& property);

}  // namespace kv
