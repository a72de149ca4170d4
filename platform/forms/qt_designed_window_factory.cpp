/*
 * Builds a Qt window and its control tree from a parsed form object. Create checks that the class
 * is a window, reads the window's own properties and look, creates the dialog and hands it to
 * Builder. Builder walks the children depth-first. For each control, the binding creates the
 * widget and the properties are applied in text order. Geometry, look and the placed hook follow,
 * then the control is registered with the window and docked if aligned. Its own children are built
 * last, with the control as their container. An unknown class or property, or a declared property
 * without a setter, throws Error.
 */
#include "platform/forms/qt_designed_window_factory.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/error.h"
#include "config/form_classes.h"
#include "config/property_values.h"
#include "platform/forms/common_properties.h"
#include "platform/forms/design_fonts.h"
#include "platform/forms/design_picture.h"
#include "platform/forms/designed_form_window.h"
#include "platform/forms/dock_host.h"
#include "platform/forms/form_class_bindings.h"
#include "platform/forms/property_choices.h"

namespace kv {
namespace {

// The message names the property, the class and the line in the text.
[[noreturn]] void ThrowUnknownProperty(const FormProperty& property, FormClass cls) {
  throw Error("Property " + property.name + " does not exist in class " + std::string(FormClassName(cls)) +
              " (line " + std::to_string(property.line) + ")");
}

const PropertySetter& SetterOf(const FormClassBinding& binding, const FormPropertySpec& declared, FormClass cls) {
  const PropertySetter* setter = FindSetter(binding, declared.name);
  // Raised for a property that the class table declares Own but the binding has no setter for.
  if (!setter) throw Error("Property " + std::string(declared.name) + " of class " + std::string(FormClassName(cls)) + " has no setter");
  return *setter;
}

FormClass ClassOf(const FormObject& object) {
  const std::optional<FormClass> cls = FormClassOf(object.className);
  if (!cls) throw Error("Class " + object.className + " not found");
  return *cls;
}

// One window's controls: each made in four steps (create, apply its text,
// place, give it its look), then its children.
class Builder {
 public:
  explicit Builder(QtDesignedWindow& window)
      : build_{window, WindowPictureBudget(), window.Dialog().pictureButtons} {}

  void BuildChildren(const FormObject& object, QWidget& container, const FormClassBinding* container_binding,
                     const ControlLook& inherited) {
    std::vector<std::pair<int64_t, QWidget*>> tab_chain;
    for (const FormObject& child : object.children) {
      const auto [widget, tab_order] = BuildControl(child, container, container_binding, inherited);
      // Only widgets that take Tab focus join the chain. One without a TabOrder takes the chain's
      // length so far. For example, with A (TabOrder 2), B (none) and C (0), B gets 1 and the
      // chain is C, B, A.
      if (widget->focusPolicy() & Qt::TabFocus)
        tab_chain.emplace_back(tab_order.value_or(static_cast<int64_t>(tab_chain.size())), widget);
    }
    // The keyboard visits a container's controls by TabOrder (creation order
    // where the text gives none).
    std::stable_sort(tab_chain.begin(), tab_chain.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links each widget to the next, in pairs.
    for (size_t i = 1; i < tab_chain.size(); ++i) QWidget::setTabOrder(tab_chain[i - 1].second, tab_chain[i].second);
  }

 private:
  struct Built {
    QWidget* widget;
    std::optional<int64_t> tabOrder;
  };

  Built BuildControl(const FormObject& object, QWidget& container, const FormClassBinding* container_binding,
                     const ControlLook& inherited) {
    const FormClass cls = ClassOf(object);
    const FormClassBinding& binding = BindingOf(cls);
    QWidget* widget = binding.create(&container, build_);
    CommonProperties common{.placement = {}, .look = inherited};
    // The rest of the inherited look carries over to the control, but colorSet starts cleared for
    // each control.
    common.look.colorSet = false;
    ApplyText(object, cls, binding, *widget, common);
    // A container binding with adopt may take the child itself. The builder then leaves that
    // child's geometry, visibility and docking alone.
    const bool adopted = container_binding && container_binding->adopt && container_binding->adopt(container, *widget);
    // The widget's current size, from create or its setters, is the fallback for DesignedGeometry.
    if (!adopted) widget->setGeometry(DesignedGeometry(common.placement, widget->size()));
    ApplyLook(*widget, common.look);
    // Runs after geometry and look, so the hook sees the final size and font.
    if (binding.placed) binding.placed(*widget, common.look, build_);
    // Visibility is changed only when the text gives Visible.
    if (!adopted && common.placement.visible) widget->setVisible(*common.placement.visible);

    // binding.clicks runs on the finished widget, and the window takes the FormControl.
    window().AddControl(std::make_unique<FormControl>(widget, object.name, std::string(FormClassName(cls)),
                                                      common.placement.tag, binding.clicks(*widget)));
    // Each container gets one DockHost, created on its first aligned child.
    if (!adopted && common.placement.align != DockAlign::None)
      HostOf(container, container_binding).Add(widget, common.placement.align);
    // The children inherit this control's look and use its binding as their container binding.
    BuildChildren(object, *widget, &binding, common.look);
    if (binding.childrenBuilt) binding.childrenBuilt(*widget);
    widget->setObjectName(ToQString(object.name));
    return {widget, common.placement.tabOrder};
  }

  // The properties in text order: the class's own to its widget, the rest
  // gathered for placement and look.
  void ApplyText(const FormObject& object, FormClass cls, const FormClassBinding& binding, QWidget& widget,
                 CommonProperties& common) {
    for (const FormProperty& property : object.properties) {
      const FormPropertySpec* declared = FindFormProperty(cls, property.name);
      // An unknown property stops the whole build.
      if (!declared) ThrowUnknownProperty(property, cls);
      switch (declared->apply) {
        case FormApply::Own:
          SetterOf(binding, *declared, cls).apply(widget, property, build_);
          break;
        case FormApply::Placement:
        case FormApply::Look:
          // Gathered rather than applied here; BuildControl applies placement and look after every
          // property has been read.
          ApplyCommonProperty(common, property);
          break;
        case FormApply::Ignored:
          break;
      }
    }
  }

  DockHost& HostOf(QWidget& container, const FormClassBinding* binding) {
    for (auto& [widget, host] : hosts_) {
      if (widget == &container) return *host;
    }
    std::function<QRect()> area;
    // The area is read from the container each time it is asked for, for a panel its InnerRect.
    // Without dockArea, the DockHost gets an empty function.
    if (binding && binding->dockArea) area = [&container, binding] { return binding->dockArea(container); };
    hosts_.emplace_back(&container, new DockHost(&container, area));
    return *hosts_.back().second;
  }

  QtDesignedWindow& window() { return build_.window; }

  FormBuild build_;
  std::vector<std::pair<QWidget*, DockHost*>> hosts_;
};

// The window's own properties and its look, from its text.
std::pair<WindowDesign, ControlLook> ReadWindowText(const FormObject& form, FormClass cls) {
  WindowDesign design;
  CommonProperties common;
  common.look.colorSet = true;  // the built-in clBtnFace
  for (const FormProperty& property : form.properties) {
    const FormPropertySpec* declared = FindFormProperty(cls, property.name);
    if (!declared) ThrowUnknownProperty(property, cls);
    if (declared->apply == FormApply::Own) {
      // Every window setter whose name matches is applied.
      for (const WindowSetter& setter : WindowSetters(cls)) {
        if (setter.name == declared->name) setter.apply(design, property);
      }
    } else if (declared->apply != FormApply::Ignored) {
      ApplyCommonProperty(common, property);
    }
  }
  return {design, common.look};
}

}  // namespace

std::unique_ptr<DesignedWindow> QtDesignedWindowFactory::Create(const FormObject& form) {
  // Fonts are registered before any widget is created.
  RegisterDesignFonts();
  const FormClass cls = ClassOf(form);
  if (!IsWindowClass(cls)) throw Error("Class " + form.className + " is not a window");
  const auto [design, look] = ReadWindowText(form, cls);

  auto dialog = std::make_unique<DesignedFormDialog>();
  // The raw pointer is kept because the dialog is moved into the window.
  DesignedFormDialog* raw = dialog.get();
  auto window = std::make_unique<QtDesignedWindow>(form.name, std::move(dialog), design);
  raw->setObjectName(ToQString(form.name));
  ApplyLook(*raw, look);

  Builder builder(*window);
  // No container binding is passed, so no child of the window is adopted and docking gets no area
  // callback.
  builder.BuildChildren(form, *raw, nullptr, look);
  return window;
}

}  // namespace kv
