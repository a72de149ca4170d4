#pragma once

// The classes that form texts may use and the properties each one has, with
// the kind of value each property takes. Names are matched without regard to
// case. Shared by the form text reader and the widget factory.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kv {

// Bounds of positions, sizes and font heights: a window or control beyond
// them is refused before anything is laid out.
inline constexpr int32_t kMaxFormPosition = 32767;
inline constexpr int32_t kMaxFormExtent = 8192;
inline constexpr int32_t kMaxFontHeight = 1024;

enum class FormPropertyType {
  Integer,              // TabOrder = 3
  Position,             // Left = 8: an integer within +-kMaxFormPosition
  Extent,               // Width = 120: an integer within +-kMaxFormExtent
  FontHeight,           // Font.Height = -11: an integer within +-kMaxFontHeight
  Boolean,              // Visible = True
  String,               // Caption = 'OK'
  Identifier,           // Align = alClient, ActivePage = TabSheet1 (names and references)
  IntegerOrIdentifier,  // Color = clBtnFace or 16777215; Cursor = crHandPoint or -21
  Number,               // an integer or a real
  Set,                  // Anchors = [akLeft, akTop]
  StringList,           // Lines.Strings = ('a' 'b')
  Binary,               // Icon.Data = {...}
  Picture,              // Picture.Data = {...}: a graphic class name and a picture file
  Any,                  // whatever the text holds
};

// The eighteen class names in their canonical spelling.
const std::vector<std::string_view>& FormClassNames();

// The canonical spelling of a class written in a form text ("tlabel" ->
// "TLabel"), or no value when form texts may not use it.
std::optional<std::string_view> CanonicalFormClass(std::string_view written);

// The kind of value of a property of a (canonical) class, or no value when
// the class has no such property. Dotted names ("Font.Height") are one name.
std::optional<FormPropertyType> FormPropertyTypeOf(std::string_view canonical_class,
                                                   std::string_view property);

// The largest magnitude an integer of a bounded type may have (Position,
// Extent, FontHeight); no value for the other types.
std::optional<int32_t> FormPropertyBound(FormPropertyType type);

}  // namespace kv
