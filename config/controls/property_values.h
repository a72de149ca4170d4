#pragma once

// Typed reading of form-text property values; each throws kv::Error naming
// the property and its line when the value has another type.

#include <cstdint>
#include <string>

#include "config/controls/color_table.h"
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

// "Invalid property value" for the property, naming it and its line.
[[noreturn]] void ThrowInvalidValue(const FormProperty& property);

}  // namespace kv
