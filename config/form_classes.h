#pragma once

// The classes that form texts may use, each declared once with its
// properties: the kind of value each takes and how a window applies it.
// Names are matched without regard to case. The form text reader checks
// texts against this table; the widget factory applies what it declares
// (tests/forms_qt ties every declared property to exactly one setter).

#include <cstddef>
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

// The eighteen classes.
enum class FormClass : uint8_t {
  Form,
  Edit,
  ConfigWindow,
  Label,
  MyShape,
  Button,
  MyButton,
  Panel,
  Shape,
  MyBevel,
  BitBtn,
  PageControl,
  Image,
  KVPreview,
  KVThumbnail2,
  MyMemo,
  CheckBox,
  TabSheet,
};
inline constexpr size_t kFormClassCount = 18;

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

// How a window applies a property.
enum class FormApply : uint8_t {
  Placement,  // where the control goes: position, size, docking, visibility, tag, tab order
  Look,       // what every control takes alike: font, colour, hint, cursor, enabled
  Own,        // the class's own setter, beside its widget
  Ignored,    // the designer's bookkeeping: accepted, without effect here
};

struct FormPropertySpec {
  std::string_view name;  // dotted names ("Font.Height") are one name; "X.*" stands for every X.member
  FormPropertyType type;
  FormApply apply;
};

// The canonical spelling ("TLabel", "TKVThumbnail2", "TfmKVConfigWindow").
std::string_view FormClassName(FormClass cls);

// The class written in a form text ("tlabel" -> Label), or no value when form
// texts may not use it.
std::optional<FormClass> FormClassOf(std::string_view written);

// The two window classes (every other class is a control).
bool IsWindowClass(FormClass cls);

// The classes whose clicks run their control's action.
bool RunsActions(FormClass cls);

// Every property the class declares.
const std::vector<FormPropertySpec>& FormClassProperties(FormClass cls);

// The declaration of a property of the class, or nullptr when the class has
// no such property.
const FormPropertySpec* FindFormProperty(FormClass cls, std::string_view property);

// The eighteen class names in their canonical spelling.
const std::vector<std::string_view>& FormClassNames();

// The canonical spelling of a class written in a form text, or no value.
std::optional<std::string_view> CanonicalFormClass(std::string_view written);

// The kind of value of a property of a class, or no value when the class
// has no such property.
std::optional<FormPropertyType> FormPropertyTypeOf(std::string_view canonical_class,
                                                   std::string_view property);

// The largest magnitude an integer of a bounded type may have (Position,
// Extent, FontHeight); no value for the other types.
std::optional<int32_t> FormPropertyBound(FormPropertyType type);

}  // namespace kv
