/*
 * Builds, once, a table of the eighteen form classes, each with its canonical name, whether its
 * clicks run actions, and a property list merged from shared groups, and answers lookups by class
 * or by case-insensitive name against it. MakeClass merges a class's groups in the order given,
 * then the common group, keeping the first declaration of each name, so an earlier group decides a
 * property's type and how it is applied. Classes() holds the table in enum order, which EntryOf
 * relies on when it indexes by enum value; the functions after the table are lookups over it.
 */
#include "config/form_classes.h"

#include <array>
#include <initializer_list>

#include "base/text.h"

namespace kv {
namespace {

using T = FormPropertyType;
using A = FormApply;
using Group = std::initializer_list<FormPropertySpec>;

// Every control: where it goes, how it looks, and the stream bookkeeping the
// designer writes on every object it saves.
const Group kCommon = {
    {"Left", T::Position, A::Placement},
    {"Top", T::Position, A::Placement},
    {"Width", T::Extent, A::Placement},
    {"Height", T::Extent, A::Placement},
    {"Tag", T::Integer, A::Placement},
    {"Visible", T::Boolean, A::Placement},
    {"TabOrder", T::Integer, A::Placement},
    {"Enabled", T::Boolean, A::Look},
    {"Cursor", T::IntegerOrIdentifier, A::Look},
    {"Hint", T::String, A::Look},
    {"ShowHint", T::Boolean, A::Look},
    {"Font.Color", T::IntegerOrIdentifier, A::Look},
    {"Font.Height", T::FontHeight, A::Look},
    {"Font.Size", T::FontHeight, A::Look},
    {"Font.Name", T::String, A::Look},
    {"Font.Style", T::Set, A::Look},
    {"Font.Charset", T::IntegerOrIdentifier, A::Ignored},
    {"Font.Pitch", T::Identifier, A::Ignored},
    {"Font.Quality", T::Identifier, A::Ignored},
    {"Font.Orientation", T::Integer, A::Ignored},
    {"ClientWidth", T::Extent, A::Ignored},
    {"ClientHeight", T::Extent, A::Ignored},
    {"ExplicitLeft", T::Position, A::Ignored},
    {"ExplicitTop", T::Position, A::Ignored},
    {"ExplicitWidth", T::Extent, A::Ignored},
    {"ExplicitHeight", T::Extent, A::Ignored},
    {"DesignSize", T::Any, A::Ignored},
    {"Name", T::Any, A::Ignored},
    {"DragCursor", T::IntegerOrIdentifier, A::Ignored},
    {"DragKind", T::Identifier, A::Ignored},
    {"DragMode", T::Identifier, A::Ignored},
    {"ParentShowHint", T::Boolean, A::Ignored},
    {"HelpContext", T::Integer, A::Ignored},
    {"HelpKeyword", T::String, A::Ignored},
    {"HelpType", T::Identifier, A::Ignored},
    {"ParentFont", T::Boolean, A::Ignored},
    {"ParentColor", T::Boolean, A::Ignored},
    {"ParentBiDiMode", T::Boolean, A::Ignored},
    {"BiDiMode", T::Identifier, A::Ignored},
    {"PopupMenu", T::Identifier, A::Ignored},
    {"TabStop", T::Boolean, A::Ignored},
    {"Anchors", T::Set, A::Ignored},
    {"AlignWithMargins", T::Boolean, A::Ignored},
    {"Margins.Left", T::Extent, A::Ignored},
    {"Margins.Top", T::Extent, A::Ignored},
    {"Margins.Right", T::Extent, A::Ignored},
    {"Margins.Bottom", T::Extent, A::Ignored},
    {"Constraints.MaxHeight", T::Extent, A::Ignored},
    {"Constraints.MaxWidth", T::Extent, A::Ignored},
    {"Constraints.MinHeight", T::Extent, A::Ignored},
    {"Constraints.MinWidth", T::Extent, A::Ignored},
    {"PixelsPerInch", T::Integer, A::Ignored},
    {"TextHeight", T::Integer, A::Ignored},
    {"OldCreateOrder", T::Boolean, A::Ignored},
    {"Position", T::Identifier, A::Ignored},
};

// Controls with a window of their own.
const Group kWindowed = {
    {"Color", T::IntegerOrIdentifier, A::Look},
    {"Ctl3D", T::Boolean, A::Ignored},
    {"ParentCtl3D", T::Boolean, A::Ignored},
    {"ParentBackground", T::Boolean, A::Ignored},
    {"DoubleBuffered", T::Boolean, A::Ignored},
    {"ParentDoubleBuffered", T::Boolean, A::Ignored},
    {"ImeMode", T::Identifier, A::Ignored},
    {"ImeName", T::String, A::Ignored},
    {"DockSite", T::Boolean, A::Ignored},
    {"UseDockManager", T::Boolean, A::Ignored},
    {"Padding.Left", T::Extent, A::Ignored},
    {"Padding.Top", T::Extent, A::Ignored},
    {"Padding.Right", T::Extent, A::Ignored},
    {"Padding.Bottom", T::Extent, A::Ignored},
};

// The window: its frame and size are its own; where it goes is the screen's.
const Group kForm = {
    {"Caption", T::String, A::Own},
    {"Width", T::Extent, A::Own},
    {"Height", T::Extent, A::Own},
    {"ClientWidth", T::Extent, A::Own},
    {"ClientHeight", T::Extent, A::Own},
    {"Left", T::Position, A::Ignored},
    {"Top", T::Position, A::Ignored},
    {"Tag", T::Integer, A::Ignored},
    {"Visible", T::Boolean, A::Ignored},
    {"TabOrder", T::Integer, A::Ignored},
    {"Enabled", T::Boolean, A::Ignored},
    {"Cursor", T::IntegerOrIdentifier, A::Ignored},
    {"Hint", T::String, A::Ignored},
    {"Align", T::Identifier, A::Ignored},
    {"ActiveControl", T::Identifier, A::Ignored},
    {"AutoScroll", T::Boolean, A::Ignored},
    {"AutoSize", T::Boolean, A::Ignored},
    {"BorderIcons", T::Set, A::Ignored},
    {"BorderStyle", T::Identifier, A::Ignored},
    {"BorderWidth", T::Extent, A::Ignored},
    {"DefaultMonitor", T::Identifier, A::Ignored},
    {"FormStyle", T::Identifier, A::Ignored},
    {"HorzScrollBar.*", T::Any, A::Ignored},
    {"VertScrollBar.*", T::Any, A::Ignored},
    {"GlassFrame.*", T::Any, A::Ignored},
    {"Icon.Data", T::Binary, A::Ignored},
    {"KeyPreview", T::Boolean, A::Ignored},
    {"Menu", T::Identifier, A::Ignored},
    {"PrintScale", T::Identifier, A::Ignored},
    {"Scaled", T::Boolean, A::Ignored},
    {"TransparentColor", T::Boolean, A::Ignored},
    {"TransparentColorValue", T::IntegerOrIdentifier, A::Ignored},
    {"AlphaBlend", T::Boolean, A::Ignored},
    {"AlphaBlendValue", T::Integer, A::Ignored},
    {"WindowState", T::Identifier, A::Ignored},
    {"WindowMenu", T::Identifier, A::Ignored},
    {"ObjectMenuItem", T::Identifier, A::Ignored},
    {"ScreenSnap", T::Boolean, A::Ignored},
    {"SnapBuffer", T::Integer, A::Ignored},
};

// The designed window's own frame switches.
const Group kConfigWindow = {
    {"NoFrame", T::Boolean, A::Own},        {"Sizeable", T::Boolean, A::Own},
    {"ShowButtons", T::Boolean, A::Own},    {"MaximizeButton", T::Boolean, A::Own},
    {"MinimizeButton", T::Boolean, A::Own}, {"MaximizeOnShow", T::Boolean, A::Own},
};

// Every bevel property is accepted without effect; TPanel lists its BevelInner, BevelOuter and
// BevelWidth as Own before this group, so only BevelEdges and BevelKind stay Ignored there.
const Group kBevels = {
    {"BevelEdges", T::Set, A::Ignored},        {"BevelInner", T::Identifier, A::Ignored},
    {"BevelKind", T::Identifier, A::Ignored},  {"BevelOuter", T::Identifier, A::Ignored},
    {"BevelWidth", T::Extent, A::Ignored},
};

// Shared by TEdit and TMyMemo after their own group: TMyMemo's group declares MaxLength Ignored
// first, so MaxLength is Own only for TEdit.
const Group kEditText = {
    {"Alignment", T::Identifier, A::Ignored}, {"BorderStyle", T::Identifier, A::Own},
    {"HideSelection", T::Boolean, A::Ignored}, {"MaxLength", T::Integer, A::Own},
    {"OEMConvert", T::Boolean, A::Ignored},    {"ReadOnly", T::Boolean, A::Own},
    {"Text", T::String, A::Own},
};

// TEdit's own group; position, font and the rest still come from kCommon, which every class gets
// last.
const Group kEdit = {
    {"AutoSelect", T::Boolean, A::Ignored},  {"AutoSize", T::Boolean, A::Ignored},
    {"CharCase", T::Identifier, A::Ignored}, {"NumbersOnly", T::Boolean, A::Ignored},
    {"PasswordChar", T::String, A::Own},     {"TextHint", T::String, A::Ignored},
};

// Align is declared here as Placement because kCommon declares no Align; the other groups that
// list Align do the same.
const Group kMemo = {
    {"Align", T::Identifier, A::Placement},      {"Lines.Strings", T::StringList, A::Own},
    {"ScrollBars", T::Identifier, A::Own},       {"WantReturns", T::Boolean, A::Ignored},
    {"WantTabs", T::Boolean, A::Ignored},        {"WordWrap", T::Boolean, A::Own},
    {"MaxLength", T::Integer, A::Ignored},
};

// TLabel is not given kWindowed, so its Color is declared here, with the same Look handling
// kWindowed gives windowed controls.
const Group kLabel = {
    {"Align", T::Identifier, A::Placement},        {"Alignment", T::Identifier, A::Own},
    {"AutoSize", T::Boolean, A::Own},              {"Caption", T::String, A::Own},
    {"Color", T::IntegerOrIdentifier, A::Look},    {"FocusControl", T::Identifier, A::Ignored},
    {"Layout", T::Identifier, A::Own},             {"ShowAccelChar", T::Boolean, A::Own},
    {"Transparent", T::Boolean, A::Own},           {"WordWrap", T::Boolean, A::Own},
    {"EllipsisPosition", T::Identifier, A::Ignored}, {"GlowSize", T::Integer, A::Ignored},
};

// Used by both TMyShape and TShape; the two classes differ only in whether clicks run actions.
const Group kShape = {
    {"Align", T::Identifier, A::Placement}, {"Brush.Color", T::IntegerOrIdentifier, A::Own},
    {"Brush.Style", T::Identifier, A::Own}, {"Pen.Color", T::IntegerOrIdentifier, A::Own},
    {"Pen.Mode", T::Identifier, A::Ignored}, {"Pen.Style", T::Identifier, A::Own},
    {"Pen.Width", T::Extent, A::Own},       {"Shape", T::Identifier, A::Own},
};

// TMyBevel's only group besides kCommon.
const Group kBevel = {
    {"Align", T::Identifier, A::Placement}, {"Shape", T::Identifier, A::Own}, {"Style", T::Identifier, A::Own}};

// Shared by TButton and TBitBtn; TBitBtn puts kBitBtn first, but the two groups declare no name in
// common, so neither overrides the other.
const Group kPushButton = {
    {"Action", T::Identifier, A::Ignored},
    {"Cancel", T::Boolean, A::Ignored},
    {"Caption", T::String, A::Own},
    {"Default", T::Boolean, A::Own},
    {"ModalResult", T::IntegerOrIdentifier, A::Ignored},
    {"WordWrap", T::Boolean, A::Ignored},
};

// Of the BitBtn-only properties just the glyph picture and its glyph count are applied; the layout
// ones are accepted without effect.
const Group kBitBtn = {
    {"Glyph.Data", T::Picture, A::Own},   {"Kind", T::Identifier, A::Ignored},
    {"Layout", T::Identifier, A::Ignored}, {"Margin", T::Extent, A::Ignored},
    {"NumGlyphs", T::Integer, A::Own},    {"Spacing", T::Extent, A::Ignored},
    {"Style", T::Identifier, A::Ignored},
};

// TMyButton's four state pictures are separate Picture properties, each applied by the class's own
// setter; MouseInControl is accepted without effect.
const Group kPictureButton = {
    {"Caption", T::String, A::Own},
    {"ButtonUp.Data", T::Picture, A::Own},
    {"ButtonDown.Data", T::Picture, A::Own},
    {"ButtonOver.Data", T::Picture, A::Own},
    {"ButtonDisable.Data", T::Picture, A::Own},
    {"AutoSize", T::Boolean, A::Own},
    {"Down", T::Boolean, A::Own},
    {"AllowDown", T::Boolean, A::Own},
    {"MouseInControl", T::Boolean, A::Ignored},
    {"ShowCaption", T::Boolean, A::Own},
    {"Transparent", T::Boolean, A::Own},
};

// Its three bevel properties precede kBevels in TPanel's list and so stay Own, while BorderStyle
// and AutoSize are accepted without effect.
const Group kPanel = {
    {"Align", T::Identifier, A::Placement},  {"Alignment", T::Identifier, A::Own},
    {"AutoSize", T::Boolean, A::Ignored},     {"BorderWidth", T::Extent, A::Own},
    {"BorderStyle", T::Identifier, A::Ignored}, {"Caption", T::String, A::Own},
    {"FullRepaint", T::Boolean, A::Ignored},  {"Locked", T::Boolean, A::Ignored},
    {"ShowCaption", T::Boolean, A::Own},      {"VerticalAlignment", T::Identifier, A::Ignored},
    {"BevelInner", T::Identifier, A::Own},    {"BevelOuter", T::Identifier, A::Own},
    {"BevelWidth", T::Extent, A::Own},
};

// ActivePage is an Identifier naming a page; Tabs and Tabs.Strings are both accepted without
// effect.
const Group kPageControl = {
    {"ActivePage", T::Identifier, A::Own},   {"Align", T::Identifier, A::Placement},
    {"HotTrack", T::Boolean, A::Own},        {"Images", T::Identifier, A::Ignored},
    {"MultiLine", T::Boolean, A::Ignored},   {"OwnerDraw", T::Boolean, A::Ignored},
    {"RaggedRight", T::Boolean, A::Ignored}, {"ScrollOpposite", T::Boolean, A::Ignored},
    {"Style", T::Identifier, A::Own},        {"TabHeight", T::Extent, A::Ignored},
    {"TabIndex", T::Integer, A::Ignored},    {"TabPosition", T::Identifier, A::Own},
    {"TabWidth", T::Extent, A::Ignored},     {"Tabs", T::Any, A::Ignored},
    {"Tabs.Strings", T::StringList, A::Ignored},
};

// Shared by TImage and TKVPreview; only TImage runs actions.
const Group kImage = {
    {"Align", T::Identifier, A::Placement},      {"AutoSize", T::Boolean, A::Own},
    {"Center", T::Boolean, A::Own},              {"IncrementalDisplay", T::Boolean, A::Ignored},
    {"Picture.Data", T::Picture, A::Own},        {"Proportional", T::Boolean, A::Own},
    {"Stretch", T::Boolean, A::Own},             {"Transparent", T::Boolean, A::Own},
};

// Color is Own here, and as this group precedes kWindowed for TKVThumbnail2, the grid's colour
// goes to its own setter instead of the Look handling; the stock grid's layout properties are
// accepted without effect, while the check box, title, multi-row and picture size switches are
// Own.
const Group kThumbnailGrid = {
    {"Align", T::Identifier, A::Placement},
    {"BorderStyle", T::Identifier, A::Own},
    {"Color", T::IntegerOrIdentifier, A::Own},
    {"ColCount", T::Integer, A::Ignored},
    {"RowCount", T::Integer, A::Ignored},
    {"DefaultColWidth", T::Extent, A::Ignored},
    {"DefaultRowHeight", T::Extent, A::Ignored},
    {"DefaultDrawing", T::Boolean, A::Ignored},
    {"FixedCols", T::Integer, A::Ignored},
    {"FixedRows", T::Integer, A::Ignored},
    {"FixedColor", T::IntegerOrIdentifier, A::Ignored},
    {"GridLineWidth", T::Extent, A::Ignored},
    {"Options", T::Set, A::Ignored},
    {"ScrollBars", T::Identifier, A::Ignored},
    {"DrawingStyle", T::Identifier, A::Ignored},
    {"GradientEndColor", T::IntegerOrIdentifier, A::Ignored},
    {"GradientStartColor", T::IntegerOrIdentifier, A::Ignored},
    {"ShowCheckBox", T::Boolean, A::Own},
    {"ShowTitle", T::Boolean, A::Own},
    {"MultiRows", T::Boolean, A::Own},
    {"PictureWidth", T::Extent, A::Own},
    {"PictureHeight", T::Extent, A::Own},
};

// Checked and State are both declared Own.
const Group kCheckBox = {
    {"Action", T::Identifier, A::Ignored}, {"Alignment", T::Identifier, A::Own},
    {"AllowGrayed", T::Boolean, A::Own},   {"Caption", T::String, A::Own},
    {"Checked", T::Boolean, A::Own},       {"State", T::Identifier, A::Own},
    {"WordWrap", T::Boolean, A::Ignored},
};

// A page takes its caption and tab visibility; its BorderWidth is accepted without effect,
// overriding nothing since kWindowed has none.
const Group kTabSheet = {
    {"Caption", T::String, A::Own},         {"Highlighted", T::Boolean, A::Ignored},
    {"ImageIndex", T::Integer, A::Ignored}, {"PageIndex", T::Integer, A::Ignored},
    {"TabVisible", T::Boolean, A::Own},     {"BorderWidth", T::Extent, A::Ignored},
};

// One row of the class table; properties holds the merged declarations in the order MakeClass
// appended them, which is the order FormClassProperties returns.
struct ClassEntry {
  FormClass cls;
  std::string_view name;
  bool runsActions;
  std::vector<FormPropertySpec> properties;
};

// A class's own groups come first: a name they declare wins over the same
// name of a later group.
ClassEntry MakeClass(FormClass cls, std::string_view name, bool runs_actions,
                     std::initializer_list<const Group*> groups) {
  // Starts with no properties; groups append to it in the order they are passed.
  ClassEntry entry{cls, name, runs_actions, {}};
  auto add = [&](const Group& group) {
    for (const FormPropertySpec& declared : group) {
      bool known = false;
      // A name already present, compared without case, keeps its first declaration: for TForm,
      // kForm's Left (Ignored) is added first, so kCommon's Left (Placement) is dropped.
      for (const FormPropertySpec& have : entry.properties) known = known || SameText(have.name, declared.name);
      if (!known) entry.properties.push_back(declared);
    }
  };
  for (const Group* group : groups) add(*group);
  // kCommon goes last, so a class group can override a common declaration but never the other way
  // round; TForm's ClientWidth is Own from kForm though kCommon declares it Ignored.
  add(kCommon);
  return entry;
}

// The table of classes, in the order of the enum.
const std::array<ClassEntry, kFormClassCount>& Classes() {
  using C = FormClass;
  // A function-local static, built on the first call and shared afterwards. Rows must stay in
  // FormClass order, because EntryOf indexes this array by the enum's value; a swapped row would
  // give one class another's name and properties.
  static const std::array<ClassEntry, kFormClassCount> classes = {
      MakeClass(C::Form, "TForm", false, {&kForm, &kWindowed}),
      MakeClass(C::Edit, "TEdit", false, {&kEdit, &kEditText, &kBevels, &kWindowed}),
      MakeClass(C::ConfigWindow, "TfmKVConfigWindow", false, {&kConfigWindow, &kForm, &kWindowed}),
      MakeClass(C::Label, "TLabel", true, {&kLabel}),
      MakeClass(C::MyShape, "TMyShape", true, {&kShape}),
      MakeClass(C::Button, "TButton", false, {&kPushButton, &kWindowed}),
      MakeClass(C::MyButton, "TMyButton", true, {&kPictureButton}),
      MakeClass(C::Panel, "TPanel", true, {&kPanel, &kBevels, &kWindowed}),
      MakeClass(C::Shape, "TShape", false, {&kShape}),
      MakeClass(C::MyBevel, "TMyBevel", true, {&kBevel}),
      MakeClass(C::BitBtn, "TBitBtn", true, {&kBitBtn, &kPushButton, &kWindowed}),
      MakeClass(C::PageControl, "TPageControl", false, {&kPageControl, &kWindowed}),
      MakeClass(C::Image, "TImage", true, {&kImage}),
      MakeClass(C::KVPreview, "TKVPreview", false, {&kImage}),
      MakeClass(C::KVThumbnail2, "TKVThumbnail2", false, {&kThumbnailGrid, &kBevels, &kWindowed}),
      MakeClass(C::MyMemo, "TMyMemo", false, {&kMemo, &kEditText, &kBevels, &kWindowed}),
      MakeClass(C::CheckBox, "TCheckBox", false, {&kCheckBox, &kWindowed}),
      MakeClass(C::TabSheet, "TTabSheet", false, {&kTabSheet, &kWindowed}),
  };
  return classes;
}

// No range check: cls must be one of the eighteen enumerators.
const ClassEntry& EntryOf(FormClass cls) { return Classes()[static_cast<size_t>(cls)]; }

}  // namespace

std::string_view FormClassName(FormClass cls) { return EntryOf(cls).name; }

// Linear, case-insensitive scan; the names differ even ignoring case, so at most one entry
// matches.
std::optional<FormClass> FormClassOf(std::string_view written) {
  for (const ClassEntry& entry : Classes()) {
    if (SameText(entry.name, written)) return entry.cls;
  }
  return std::nullopt;
}

// Decided by enum value alone, without the table.
bool IsWindowClass(FormClass cls) { return cls == FormClass::Form || cls == FormClass::ConfigWindow; }

bool RunsActions(FormClass cls) { return EntryOf(cls).runsActions; }

const std::vector<FormPropertySpec>& FormClassProperties(FormClass cls) { return EntryOf(cls).properties; }

const FormPropertySpec* FindFormProperty(FormClass cls, std::string_view property) {
  const std::vector<FormPropertySpec>& properties = EntryOf(cls).properties;
  // An exact name, compared without case, is tried first, so a declared "HorzScrollBar.*" written
  // literally also matches here.
  for (const FormPropertySpec& declared : properties) {
    if (SameText(declared.name, property)) return &declared;
  }
  // A group of sub-properties that are all accepted ("HorzScrollBar.*").
  if (const size_t dot = property.find('.'); dot != std::string_view::npos && dot > 0) {
    const std::string_view head = property.substr(0, dot + 1);
    for (const FormPropertySpec& declared : properties) {
      // The length test allows exactly one character after the head, and it must be '*'.
      if (declared.name.size() == head.size() + 1 && declared.name.back() == '*' &&
          SameText(declared.name.substr(0, head.size()), head)) {
        return &declared;
      }
    }
  }
  // Also reached for sub-properties of a group with no "X.*" entry, such as Font.Weight.
  return nullptr;
}

const std::vector<std::string_view>& FormClassNames() {
  // Built once from the table, so names come in enum order.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> list;
    for (const ClassEntry& entry : Classes()) list.push_back(entry.name);
    return list;
  }();
  return names;
}

// Maps any case back to the table's spelling: "tlabel" gives "TLabel"; the view refers to the
// table's literal, not to the argument.
std::optional<std::string_view> CanonicalFormClass(std::string_view written) {
  const std::optional<FormClass> cls = FormClassOf(written);
  if (!cls) return std::nullopt;
  return FormClassName(*cls);
}

std::optional<FormPropertyType> FormPropertyTypeOf(std::string_view canonical_class,
                                                   std::string_view property) {
  // FormClassOf ignores case, so a non-canonical class spelling works here too; an unknown class
  // and an unknown property both give no value, with no way to tell them apart.
  const std::optional<FormClass> cls = FormClassOf(canonical_class);
  if (!cls) return std::nullopt;
  const FormPropertySpec* declared = FindFormProperty(*cls, property);
  if (!declared) return std::nullopt;
  return declared->type;
}

// No value means the type has no bound (Integer, Number and the rest), not a failure.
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

}  // namespace kv
