#pragma once

// How a control class of a form text becomes a widget: created with its
// class's defaults, its own properties applied by the setters declared beside
// its widget, placed, given the look every control takes, then its children.
// The classes and their properties are config/form_classes.h's table; each
// property the table calls Own has exactly one setter here.

#include <QRect>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "config/controls/font_spec.h"
#include "config/form_classes.h"
#include "config/form_object.h"
#include "config/form_picture.h"

namespace kv {

class PictureButton;
class QtDesignedWindow;

// What creating one window's controls shares.
struct FormBuild {
  QtDesignedWindow& window;
  PictureBudget pictures;                       // the window's pictures together
  std::vector<PictureButton*>& acceleratorKeys;  // picture buttons answer their accelerators
};

// What a control takes from its parent unless its own text says otherwise.
struct ControlLook {
  FontSpec font;
  TColor color = kClBtnFace;
  bool colorSet = false;  // the control's own Color (else its parent's shows)
  bool showHint = false;
  QString hint;
  std::optional<bool> enabled;
  std::optional<Qt::CursorShape> cursor;
};

// One own property: applied to the widget as the text gives it.
struct PropertySetter {
  std::string_view name;
  void (*apply)(QWidget& widget, const FormProperty& property, FormBuild& build);
};

// Connects a click handler to the widget (each call replaces the last).
using ClickInstaller = std::function<void(std::function<void()>)>;

struct FormClassBinding {
  // A widget with the class's defaults.
  QWidget* (*create)(QWidget* parent, FormBuild& build);
  std::vector<PropertySetter> setters;
  ClickInstaller (*clicks)(QWidget& widget);
  // Once placed and given its look (sizes that follow the text or picture).
  void (*placed)(QWidget& widget, const ControlLook& look, FormBuild& build) = nullptr;
  // Once its children exist (a page control's active page).
  void (*childrenBuilt)(QWidget& widget) = nullptr;
  // Places a child the class holds in its own way (a page control's sheets);
  // false leaves the child to its designed geometry.
  bool (*adopt)(QWidget& container, QWidget& child) = nullptr;
  // Where its docked children go; its whole area when absent.
  QRect (*dockArea)(const QWidget& widget) = nullptr;
};

// The setter of an own property, or nullptr.
const PropertySetter* FindSetter(const FormClassBinding& binding, std::string_view property);

template <class W>
W& As(QWidget& widget) {
  return static_cast<W&>(widget);
}

// Clicks of widgets that take their own (ClickSource and the like).
template <class W>
ClickInstaller OwnClicks(QWidget& widget) {
  W* source = &As<W>(widget);
  return [source](std::function<void()> handler) { source->SetOnClick(std::move(handler)); };
}

}  // namespace kv
