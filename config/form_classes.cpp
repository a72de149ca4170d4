#include "config/form_classes.h"

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/text.h"

namespace kv {
namespace {

using T = FormPropertyType;
using Group = std::initializer_list<std::pair<const char*, T>>;

// Every class: position, size, visibility, hints, font, constraints, and the
// window's stream bookkeeping the designer writes on every object it saves.
const Group kCommon = {
    {"Left", T::Position},
    {"Top", T::Position},
    {"Width", T::Extent},
    {"Height", T::Extent},
    {"ClientWidth", T::Extent},
    {"ClientHeight", T::Extent},
    {"ExplicitLeft", T::Position},
    {"ExplicitTop", T::Position},
    {"ExplicitWidth", T::Extent},
    {"ExplicitHeight", T::Extent},
    {"DesignSize", T::Any},
    {"Name", T::Any},
    {"Tag", T::Integer},
    {"Visible", T::Boolean},
    {"Enabled", T::Boolean},
    {"Cursor", T::IntegerOrIdentifier},
    {"DragCursor", T::IntegerOrIdentifier},
    {"DragKind", T::Identifier},
    {"DragMode", T::Identifier},
    {"Hint", T::String},
    {"ShowHint", T::Boolean},
    {"ParentShowHint", T::Boolean},
    {"HelpContext", T::Integer},
    {"HelpKeyword", T::String},
    {"HelpType", T::Identifier},
    {"ParentFont", T::Boolean},
    {"ParentColor", T::Boolean},
    {"ParentBiDiMode", T::Boolean},
    {"BiDiMode", T::Identifier},
    {"PopupMenu", T::Identifier},
    {"TabOrder", T::Integer},
    {"TabStop", T::Boolean},
    {"Anchors", T::Set},
    {"AlignWithMargins", T::Boolean},
    {"Margins.Left", T::Extent},
    {"Margins.Top", T::Extent},
    {"Margins.Right", T::Extent},
    {"Margins.Bottom", T::Extent},
    {"Constraints.MaxHeight", T::Extent},
    {"Constraints.MaxWidth", T::Extent},
    {"Constraints.MinHeight", T::Extent},
    {"Constraints.MinWidth", T::Extent},
    {"Font.Charset", T::IntegerOrIdentifier},
    {"Font.Color", T::IntegerOrIdentifier},
    {"Font.Height", T::FontHeight},
    {"Font.Size", T::FontHeight},
    {"Font.Name", T::String},
    {"Font.Style", T::Set},
    {"Font.Pitch", T::Identifier},
    {"Font.Quality", T::Identifier},
    {"Font.Orientation", T::Integer},
    {"PixelsPerInch", T::Integer},
    {"TextHeight", T::Integer},
    {"OldCreateOrder", T::Boolean},
    {"Position", T::Identifier},
};

// Controls with a window of their own.
const Group kWindowed = {
    {"Color", T::IntegerOrIdentifier}, {"Ctl3D", T::Boolean},          {"ParentCtl3D", T::Boolean},
    {"ParentBackground", T::Boolean},  {"DoubleBuffered", T::Boolean}, {"ParentDoubleBuffered", T::Boolean},
    {"ImeMode", T::Identifier},        {"ImeName", T::String},         {"DockSite", T::Boolean},
    {"UseDockManager", T::Boolean},    {"Padding.Left", T::Extent},   {"Padding.Top", T::Extent},
    {"Padding.Right", T::Extent},     {"Padding.Bottom", T::Extent},
};

const Group kForm = {
    {"Caption", T::String},
    {"Align", T::Identifier},
    {"ActiveControl", T::Identifier},
    {"AutoScroll", T::Boolean},
    {"AutoSize", T::Boolean},
    {"BorderIcons", T::Set},
    {"BorderStyle", T::Identifier},
    {"BorderWidth", T::Extent},
    {"DefaultMonitor", T::Identifier},
    {"FormStyle", T::Identifier},
    {"HorzScrollBar.*", T::Any},
    {"VertScrollBar.*", T::Any},
    {"GlassFrame.*", T::Any},
    {"Icon.Data", T::Binary},
    {"KeyPreview", T::Boolean},
    {"Menu", T::Identifier},
    {"PrintScale", T::Identifier},
    {"Scaled", T::Boolean},
    {"TransparentColor", T::Boolean},
    {"TransparentColorValue", T::IntegerOrIdentifier},
    {"AlphaBlend", T::Boolean},
    {"AlphaBlendValue", T::Integer},
    {"WindowState", T::Identifier},
    {"WindowMenu", T::Identifier},
    {"ObjectMenuItem", T::Identifier},
    {"ScreenSnap", T::Boolean},
    {"SnapBuffer", T::Integer},
};

// The designed window's own frame switches.
const Group kConfigWindow = {
    {"NoFrame", T::Boolean},        {"Sizeable", T::Boolean},       {"ShowButtons", T::Boolean},
    {"MaximizeButton", T::Boolean}, {"MinimizeButton", T::Boolean}, {"MaximizeOnShow", T::Boolean},
};

const Group kBevels = {
    {"BevelEdges", T::Set},        {"BevelInner", T::Identifier}, {"BevelKind", T::Identifier},
    {"BevelOuter", T::Identifier}, {"BevelWidth", T::Extent},
};

const Group kEditText = {
    {"Alignment", T::Identifier}, {"BorderStyle", T::Identifier}, {"HideSelection", T::Boolean},
    {"MaxLength", T::Integer},    {"OEMConvert", T::Boolean},     {"ReadOnly", T::Boolean},
    {"Text", T::String},
};

const Group kEdit = {
    {"AutoSelect", T::Boolean},  {"AutoSize", T::Boolean},    {"CharCase", T::Identifier},
    {"NumbersOnly", T::Boolean}, {"PasswordChar", T::String}, {"TextHint", T::String},
};

const Group kMemo = {
    {"Align", T::Identifier},    {"Lines.Strings", T::StringList}, {"ScrollBars", T::Identifier},
    {"WantReturns", T::Boolean}, {"WantTabs", T::Boolean},         {"WordWrap", T::Boolean},
};

const Group kLabel = {
    {"Align", T::Identifier},  {"Alignment", T::Identifier},        {"AutoSize", T::Boolean},
    {"Caption", T::String},    {"Color", T::IntegerOrIdentifier},   {"FocusControl", T::Identifier},
    {"Layout", T::Identifier}, {"ShowAccelChar", T::Boolean},       {"Transparent", T::Boolean},
    {"WordWrap", T::Boolean},  {"EllipsisPosition", T::Identifier}, {"GlowSize", T::Integer},
};

const Group kShape = {
    {"Align", T::Identifier},       {"Brush.Color", T::IntegerOrIdentifier},
    {"Brush.Style", T::Identifier}, {"Pen.Color", T::IntegerOrIdentifier},
    {"Pen.Mode", T::Identifier},    {"Pen.Style", T::Identifier},
    {"Pen.Width", T::Extent},      {"Shape", T::Identifier},
};

const Group kBevel = {{"Align", T::Identifier}, {"Shape", T::Identifier}, {"Style", T::Identifier}};

const Group kPushButton = {
    {"Action", T::Identifier},
    {"Cancel", T::Boolean},
    {"Caption", T::String},
    {"Default", T::Boolean},
    {"ModalResult", T::IntegerOrIdentifier},
    {"WordWrap", T::Boolean},
};

const Group kBitBtn = {
    {"Glyph.Data", T::Picture}, {"Kind", T::Identifier}, {"Layout", T::Identifier}, {"Margin", T::Extent},
    {"NumGlyphs", T::Integer},  {"Spacing", T::Extent}, {"Style", T::Identifier},
};

const Group kPictureButton = {
    {"Caption", T::String},
    {"ButtonUp.Data", T::Picture},
    {"ButtonDown.Data", T::Picture},
    {"ButtonOver.Data", T::Picture},
    {"ButtonDisable.Data", T::Picture},
    {"AutoSize", T::Boolean},
    {"Down", T::Boolean},
    {"AllowDown", T::Boolean},
    {"MouseInControl", T::Boolean},
    {"ShowCaption", T::Boolean},
    {"Transparent", T::Boolean},
};

const Group kPanel = {
    {"Align", T::Identifier},       {"Alignment", T::Identifier},
    {"AutoSize", T::Boolean},       {"BorderWidth", T::Extent},
    {"BorderStyle", T::Identifier}, {"Caption", T::String},
    {"FullRepaint", T::Boolean},    {"Locked", T::Boolean},
    {"ShowCaption", T::Boolean},    {"VerticalAlignment", T::Identifier},
};

const Group kPageControl = {
    {"ActivePage", T::Identifier},   {"Align", T::Identifier},
    {"HotTrack", T::Boolean},        {"Images", T::Identifier},
    {"MultiLine", T::Boolean},       {"OwnerDraw", T::Boolean},
    {"RaggedRight", T::Boolean},     {"ScrollOpposite", T::Boolean},
    {"Style", T::Identifier},        {"TabHeight", T::Extent},
    {"TabIndex", T::Integer},        {"TabPosition", T::Identifier},
    {"TabWidth", T::Extent},        {"Tabs", T::Any},
    {"Tabs.Strings", T::StringList},
};

const Group kImage = {
    {"Align", T::Identifier},     {"AutoSize", T::Boolean},
    {"Center", T::Boolean},       {"IncrementalDisplay", T::Boolean},
    {"Picture.Data", T::Picture}, {"Proportional", T::Boolean},
    {"Stretch", T::Boolean},      {"Transparent", T::Boolean},
};

const Group kThumbnailGrid = {
    {"Align", T::Identifier},
    {"BorderStyle", T::Identifier},
    {"ColCount", T::Integer},
    {"RowCount", T::Integer},
    {"DefaultColWidth", T::Extent},
    {"DefaultRowHeight", T::Extent},
    {"DefaultDrawing", T::Boolean},
    {"FixedCols", T::Integer},
    {"FixedRows", T::Integer},
    {"FixedColor", T::IntegerOrIdentifier},
    {"GridLineWidth", T::Extent},
    {"Options", T::Set},
    {"ScrollBars", T::Identifier},
    {"DrawingStyle", T::Identifier},
    {"GradientEndColor", T::IntegerOrIdentifier},
    {"GradientStartColor", T::IntegerOrIdentifier},
    {"ShowCheckBox", T::Boolean},
    {"ShowTitle", T::Boolean},
    {"MultiRows", T::Boolean},
    {"PictureWidth", T::Extent},
    {"PictureHeight", T::Extent},
};

const Group kCheckBox = {
    {"Action", T::Identifier}, {"Alignment", T::Identifier}, {"AllowGrayed", T::Boolean},
    {"Caption", T::String},    {"Checked", T::Boolean},      {"State", T::Identifier},
    {"WordWrap", T::Boolean},
};

const Group kTabSheet = {
    {"Caption", T::String},    {"Highlighted", T::Boolean}, {"ImageIndex", T::Integer},
    {"PageIndex", T::Integer}, {"TabVisible", T::Boolean},  {"BorderWidth", T::Extent},
};

using PropertyMap = std::unordered_map<std::string, FormPropertyType>;

struct ClassEntry {
  std::string_view name;
  PropertyMap properties;
};

ClassEntry MakeClass(std::string_view name, std::initializer_list<const Group*> groups) {
  ClassEntry entry{name, {}};
  for (const Group* group : groups) {
    for (const auto& [property, type] : *group) entry.properties.emplace(UpperCase(property), type);
  }
  for (const auto& [property, type] : kCommon) entry.properties.emplace(UpperCase(property), type);
  return entry;
}

const std::vector<ClassEntry>& Classes() {
  static const std::vector<ClassEntry> classes = [] {
    std::vector<ClassEntry> list;
    list.push_back(MakeClass("TForm", {&kForm, &kWindowed}));
    list.push_back(MakeClass("TEdit", {&kEdit, &kEditText, &kBevels, &kWindowed}));
    list.push_back(MakeClass("TfmKVConfigWindow", {&kConfigWindow, &kForm, &kWindowed}));
    list.push_back(MakeClass("TLabel", {&kLabel}));
    list.push_back(MakeClass("TMyShape", {&kShape}));
    list.push_back(MakeClass("TButton", {&kPushButton, &kWindowed}));
    list.push_back(MakeClass("TMyButton", {&kPictureButton}));
    list.push_back(MakeClass("TPanel", {&kPanel, &kBevels, &kWindowed}));
    list.push_back(MakeClass("TShape", {&kShape}));
    list.push_back(MakeClass("TMyBevel", {&kBevel}));
    list.push_back(MakeClass("TBitBtn", {&kBitBtn, &kPushButton, &kWindowed}));
    list.push_back(MakeClass("TPageControl", {&kPageControl, &kWindowed}));
    list.push_back(MakeClass("TImage", {&kImage}));
    list.push_back(MakeClass("TKVPreview", {&kImage}));
    list.push_back(MakeClass("TKVThumbnail2", {&kThumbnailGrid, &kBevels, &kWindowed}));
    list.push_back(MakeClass("TMyMemo", {&kMemo, &kEditText, &kBevels, &kWindowed}));
    list.push_back(MakeClass("TCheckBox", {&kCheckBox, &kWindowed}));
    list.push_back(MakeClass("TTabSheet", {&kTabSheet, &kWindowed}));
    return list;
  }();
  return classes;
}

const ClassEntry* FindClass(std::string_view name) {
  for (const auto& entry : Classes()) {
    if (SameText(entry.name, name)) return &entry;
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string_view>& FormClassNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const auto& entry : Classes()) list.push_back(entry.name);
    return list;
  }();
  return names;
}

std::optional<std::string_view> CanonicalFormClass(std::string_view written) {
  const ClassEntry* entry = FindClass(written);
  if (!entry) return std::nullopt;
  return entry->name;
}

std::optional<int32_t> FormPropertyBound(FormPropertyType type) {
  switch (type) {
    case FormPropertyType::Position:
      return kMaxFormPosition;
    case FormPropertyType::Extent:
      return kMaxFormExtent;
    case FormPropertyType::FontHeight:
      return kMaxFontHeight;
    default:
      return std::nullopt;
  }
}

std::optional<FormPropertyType> FormPropertyTypeOf(std::string_view canonical_class,
                                                   std::string_view property) {
  const ClassEntry* entry = FindClass(canonical_class);
  if (!entry) return std::nullopt;
  const std::string key = UpperCase(property);
  if (auto it = entry->properties.find(key); it != entry->properties.end()) return it->second;
  // A group of sub-properties that are all accepted ("HorzScrollBar.*").
  if (const size_t dot = key.find('.'); dot != std::string::npos && dot > 0) {
    if (auto it = entry->properties.find(key.substr(0, dot) + ".*"); it != entry->properties.end()) {
      return it->second;
    }
  }
  return std::nullopt;
}

}  // namespace kv
