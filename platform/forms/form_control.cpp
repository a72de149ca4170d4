/*
 * Wraps one built widget as a DesignedControl: the name, class name and tag are fixed at creation,
 * and the visibility, click, editing and page calls are forwarded to the widget. The widget is
 * held through a QPointer, so once Qt destroys it Visible reports false and SetVisible does
 * nothing.
 */
#include "platform/forms/form_control.h"

#include <QLineEdit>
#include <QTabWidget>

#include "platform/forms/scene_preview.h"
#include "platform/forms/thumbnail_grid.h"

namespace kv {

FormControl::FormControl(QWidget* widget, std::string name, std::string class_name, int32_t tag,
                         std::function<void(std::function<void()>)> set_click)
    : widget_(widget),
      name_(std::move(name)),
      class_name_(std::move(class_name)),
      tag_(tag),
      set_click_(std::move(set_click)) {}

bool FormControl::Visible() const {
  if (!widget_) return false;
  // A tab sheet's parent is the tab widget's internal page stack, so the QTabWidget is its
  // grandparent; its tab's visibility, not the hidden flag, decides.
  if (auto* tabs = qobject_cast<QTabWidget*>(widget_->parentWidget() ? widget_->parentWidget()->parentWidget()
                                                                     : nullptr)) {
    const int index = tabs->indexOf(widget_);
    if (index >= 0) return tabs->isTabVisible(index);
  }
  return !widget_->isHidden();
}

void FormControl::SetVisible(bool visible) {
  if (!widget_) return;
  // A tab sheet's visibility is its tab's.
  if (auto* tabs = qobject_cast<QTabWidget*>(widget_->parentWidget() ? widget_->parentWidget()->parentWidget()
                                                                     : nullptr)) {
    const int index = tabs->indexOf(widget_);
    if (index >= 0) return tabs->setTabVisible(index, visible);
  }
  widget_->setVisible(visible);
}

void FormControl::SetClickHandler(std::function<void()> handler) {
  // With no installer the handler is dropped.
  if (set_click_) set_click_(std::move(handler));
}

void FormControl::MakeEditable() {
  if (auto* edit = qobject_cast<QLineEdit*>(widget_)) edit->setReadOnly(false);
}

void FormControl::RepaintActivePage() {
  if (auto* tabs = qobject_cast<QTabWidget*>(widget_); tabs && tabs->currentWidget()) tabs->currentWidget()->update();
}

// Null when the widget is not a ThumbnailGrid or is already gone.
ThumbnailGridView* FormControl::AsThumbnailGrid() { return dynamic_cast<ThumbnailGrid*>(widget_.data()); }

PreviewView* FormControl::AsPreview() { return dynamic_cast<ScenePreview*>(widget_.data()); }

}  // namespace kv
