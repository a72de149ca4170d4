/*
 * Applies the properties that every designed control shares. ApplyCommonProperty looks up the
 * property's name in kAppliers and stores its value in the placement or look of CommonProperties;
 * for other names it returns false. DesignedGeometry and ApplyLook later turn the collected values
 * into a rectangle and widget settings. The font is always applied, while colour, hint, cursor and
 * enabled change the widget only when they were set.
 */
#include "platform/forms/common_properties.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "base/text.h"
#include "config/property_values.h"
#include "platform/forms/design_fonts.h"
#include "platform/forms/design_look.h"
#include "platform/forms/property_choices.h"

namespace kv {
namespace {

Qt::CursorShape CursorOf(const FormProperty& p) {
  static constexpr std::array<std::pair<std::string_view, int32_t>, 22> kCursors{{
      {"crDefault", 0},      {"crNone", -1},      {"crArrow", -2},      {"crCross", -3},      {"crIBeam", -4},
      {"crSizeNESW", -6},    {"crSizeNS", -7},    {"crSizeNWSE", -8},   {"crSizeWE", -9},     {"crUpArrow", -10},
      {"crHourGlass", -11},  {"crDrag", -12},     {"crNoDrop", -13},    {"crHSplit", -14},    {"crVSplit", -15},
      {"crMultiDrag", -16},  {"crSQLWait", -17},  {"crNo", -18},        {"crAppStart", -19},  {"crHelp", -20},
      {"crHandPoint", -21},  {"crSizeAll", -22},
  }};
  // Identifiers are looked up in kCursors, and a bare integer is taken as the cursor number
  // directly; both then go through the switch.
  const int32_t value = p.value.kind == FormValue::Kind::Identifier ? Choose(p, kCursors) : IntegerValue(p);
  switch (value) {
    case -1:
      return Qt::BlankCursor;
    case -3:
      return Qt::CrossCursor;
    case -4:
      return Qt::IBeamCursor;
    case -6:
      return Qt::SizeBDiagCursor;
    case -7:
      return Qt::SizeVerCursor;
    case -8:
      return Qt::SizeFDiagCursor;
    case -9:
      return Qt::SizeHorCursor;
    case -10:
      return Qt::UpArrowCursor;
    case -11:
    case -17:
      return Qt::WaitCursor;
    case -12:
    case -16:
      return Qt::DragCopyCursor;
    case -13:
    case -18:
      return Qt::ForbiddenCursor;
    case -14:
      return Qt::SplitHCursor;
    case -15:
      return Qt::SplitVCursor;
    case -19:
      return Qt::BusyCursor;
    case -20:
      return Qt::WhatsThisCursor;
    case -21:
      return Qt::PointingHandCursor;
    case -22:
      return Qt::SizeAllCursor;
    // crDefault (0), crArrow (-2) and any unlisted number fall back to the arrow.
    default:
      return Qt::ArrowCursor;
  }
}

void SetFontMember(CommonProperties& c, const FormProperty& p) {
  // Strips the five-character "Font." prefix, so "Font.Size" passes "Size" to ApplyFontProperty.
  ApplyFontProperty(c.look.font, std::string_view(p.name).substr(5), p);
}

using Applier = void (*)(CommonProperties&, const FormProperty&);

// Every name of the Placement and Look kinds, with what it changes.
const std::array<std::pair<std::string_view, Applier>, 18> kAppliers{{
    {"Left", [](CommonProperties& c, const FormProperty& p) { c.placement.geometry.moveLeft(IntegerValue(p)); }},
    {"Top", [](CommonProperties& c, const FormProperty& p) { c.placement.geometry.moveTop(IntegerValue(p)); }},
    {"Width",
     [](CommonProperties& c, const FormProperty& p) {
       // Negative widths become 0. hasWidth records that a width was given, even 0, so
       // DesignedGeometry uses it instead of the default.
       c.placement.geometry.setWidth(std::max(0, IntegerValue(p)));
       c.placement.hasWidth = true;
     }},
    {"Height",
     [](CommonProperties& c, const FormProperty& p) {
       c.placement.geometry.setHeight(std::max(0, IntegerValue(p)));
       c.placement.hasHeight = true;
     }},
    {"Tag", [](CommonProperties& c, const FormProperty& p) { c.placement.tag = IntegerValue(p); }},
    {"Align",
     [](CommonProperties& c, const FormProperty& p) {
       const auto align = DockAlignFromIdentifier(IdentifierValue(p));
       // An Align identifier that names no dock alignment is an error, not ignored.
       if (!align) ThrowInvalidValue(p);
       c.placement.align = *align;
     }},
    {"Visible", [](CommonProperties& c, const FormProperty& p) { c.placement.visible = BooleanValue(p); }},
    {"TabOrder", [](CommonProperties& c, const FormProperty& p) { c.placement.tabOrder = IntegerValue(p); }},
    {"Enabled", [](CommonProperties& c, const FormProperty& p) { c.look.enabled = BooleanValue(p); }},
    {"Cursor", [](CommonProperties& c, const FormProperty& p) { c.look.cursor = CursorOf(p); }},
    {"Hint", [](CommonProperties& c, const FormProperty& p) { c.look.hint = ToQString(StringValue(p)); }},
    {"ShowHint", [](CommonProperties& c, const FormProperty& p) { c.look.showHint = BooleanValue(p); }},
    {"Color",
     [](CommonProperties& c, const FormProperty& p) {
       // colorSet tells ApplyLook to repaint the background roles; without a Color property they
       // keep the palette's colours.
       c.look.color = ColorValue(p);
       c.look.colorSet = true;
     }},
    {"Font.Color", SetFontMember},
    {"Font.Height", SetFontMember},
    {"Font.Size", SetFontMember},
    {"Font.Name", SetFontMember},
    {"Font.Style", SetFontMember},
}};

// The colour in each of the palette's roles.
void SetPaletteColor(QWidget& w, TColor color, std::initializer_list<QPalette::ColorRole> roles) {
  QPalette palette = w.palette();
  const QColor c = ToQColor(color);
  // One copy of the palette is changed for every role and then set once.
  for (const QPalette::ColorRole role : roles) palette.setColor(role, c);
  w.setPalette(palette);
}

}  // namespace

bool ApplyCommonProperty(CommonProperties& common, const FormProperty& property) {
  for (const auto& [name, apply] : kAppliers) {
    // Names are compared through SameText, and the first matching entry wins.
    if (SameText(name, property.name)) {
      apply(common, property);
      return true;
    }
  }
  return false;
}

std::vector<std::string_view> CommonPropertyNames() {
  std::vector<std::string_view> names;
  for (const auto& entry : kAppliers) names.push_back(entry.first);
  return names;
}

QRect DesignedGeometry(const ControlPlacement& placement, QSize default_size) {
  // Left and top are always taken; width and height only when the form gave them, otherwise
  // default_size. For example, geometry at 10,20 with only Width 80 and a default of 100x30 gives
  // 10,20,80,30.
  const QRect& g = placement.geometry;
  return QRect(g.left(), g.top(), placement.hasWidth ? g.width() : default_size.width(),
               placement.hasHeight ? g.height() : default_size.height());
}

void ApplyLook(QWidget& widget, const ControlLook& look) {
  // The font and its colour are applied unconditionally, in the text, edit and button text roles.
  widget.setFont(ToQFont(look.font));
  SetPaletteColor(widget, look.font.color, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
  // Color fills the window, base and button roles, so the backgrounds of labels, edits and buttons
  // all follow it.
  if (look.colorSet) SetPaletteColor(widget, look.color, {QPalette::Window, QPalette::Base, QPalette::Button});
  if (look.showHint && !look.hint.isEmpty()) widget.setToolTip(look.hint);
  if (look.cursor) widget.setCursor(*look.cursor);
  // setEnabled is called only for an explicit Enabled, so a control without one keeps its current
  // state.
  if (look.enabled) widget.setEnabled(*look.enabled);
}

}  // namespace kv
