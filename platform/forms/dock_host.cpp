/*
 * Keeps a container's aligned children docked by handing their current rectangles to DockItems and
 * writing the results back, again on every resize, show or hide it sees. It filters the events of
 * the container and of each added child, and in_layout_ stops the resizes caused by its own
 * setGeometry calls from starting a nested relayout.
 */
#include "platform/forms/dock_host.h"

#include <QEvent>

namespace kv {

DockHost::DockHost(QWidget* container, std::function<QRect()> client_rect)
    : QObject(container), container_(container), client_rect_(std::move(client_rect)) {
  container_->installEventFilter(this);
}

void DockHost::Add(QWidget* child, DockAlign align) {
  entries_.push_back({child, align});
  child->installEventFilter(this);
  Relayout();
}

void DockHost::Relayout() {
  if (in_layout_) return;
  in_layout_ = true;
  std::vector<DockItem> items;
  std::vector<QWidget*> widgets;
  for (const Entry& entry : entries_) {
    // Hidden controls take no room.
    if (!entry.widget || entry.widget->isHidden()) continue;
    const QRect g = entry.widget->geometry();
    items.push_back({entry.align, {g.x(), g.y(), g.width(), g.height()}});
    widgets.push_back(entry.widget);
  }
  // Without a client-rect function the container's whole rect is the docking area.
  const QRect client = client_rect_ ? client_rect_() : container_->rect();
  DockItems({client.x(), client.y(), client.width(), client.height()}, items);
  for (size_t i = 0; i < items.size(); ++i) {
    const DockRect& r = items[i].bounds;
    widgets[i]->setGeometry(r.left, r.top, r.width, r.height);
  }
  in_layout_ = false;
}

bool DockHost::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      Relayout();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kv
