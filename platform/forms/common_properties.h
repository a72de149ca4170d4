#pragma once

// The properties every control has alike: where it goes (position, size,
// docking, visibility, tag, tab order) and its look (font, colour, hint,
// cursor, enabled). They are gathered while a control's text is applied, then
// put into effect in one step; the class knows nothing of them.

#include <QRect>
#include <QWidget>
#include <optional>
#include <string_view>
#include <vector>

#include "config/controls/dock_layout.h"
#include "config/form_object.h"
#include "platform/forms/form_class_binding.h"

namespace kv {

struct ControlPlacement {
  QRect geometry;
  bool hasWidth = false;
  bool hasHeight = false;
  int32_t tag = 0;
  DockAlign align = DockAlign::None;
  std::optional<bool> visible;
  std::optional<int64_t> tabOrder;
};

struct CommonProperties {
  ControlPlacement placement;
  ControlLook look;
};

// Applies one property the class table calls Placement or Look; false when
// the name is none of them.
bool ApplyCommonProperty(CommonProperties& common, const FormProperty& property);

// The names ApplyCommonProperty takes.
std::vector<std::string_view> CommonPropertyNames();

// The designed rectangle: the text's position and size, the class's default
// size where the text gives none.
QRect DesignedGeometry(const ControlPlacement& placement, QSize default_size);

// Font, text and background colours, hint, cursor, enabled state.
void ApplyLook(QWidget& widget, const ControlLook& look);

}  // namespace kv
