/*
 * Calls a handler when the left button is pressed and then released inside one widget, which it
 * sees through an event filter on that widget. Each filter is a child of its widget, so it is
 * destroyed with the widget. Installer keeps at most one filter per widget through a shared
 * guarded pointer.
 */
#include "platform/forms/release_click_filter.h"

#include <QMouseEvent>
#include <QPointer>

namespace kv {

ReleaseClickFilter::ReleaseClickFilter(QWidget* widget, std::function<void()> handler)
    : QObject(widget), widget_(widget), handler_(std::move(handler)) {
  widget_->installEventFilter(this);
}

// The shared pointer is held by every copy of the setter. It turns null when Qt destroys the
// filter, so the delete call never sees a dangling filter.
std::function<void(std::function<void()>)> ReleaseClickFilter::Installer(QWidget* widget) {
  QPointer<QWidget> target(widget);
  auto filter = std::make_shared<QPointer<ReleaseClickFilter>>();
  return [target, filter](std::function<void()> handler) {
    if (!target) return;
    delete filter->data();
    *filter = handler ? new ReleaseClickFilter(target, std::move(handler)) : nullptr;
  };
}

bool ReleaseClickFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_) {
    if (event->type() == QEvent::MouseButtonPress) {
      // Pressing any other button cancels a pending click.
      pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const bool click =
          pressed_ && mouse->button() == Qt::LeftButton && widget_->rect().contains(mouse->position().toPoint());
      pressed_ = false;
      if (click && handler_) handler_();
    }
  }
  // Events are always passed on, so the widget still handles its own mouse.
  return QObject::eventFilter(watched, event);
}

}  // namespace kv
