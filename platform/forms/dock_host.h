#pragma once

// Keeps the aligned children of one container docked: again whenever the
// container is resized or one of them is shown, hidden or resized.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <vector>

#include "config/controls/dock_layout.h"

namespace kv {

class DockHost : public QObject {
 public:
  // `client_rect` gives the container's area for docking (its client area
  // by default).
  DockHost(QWidget* container, std::function<QRect()> client_rect);

  // Adds a child in creation order.
  void Add(QWidget* child, DockAlign align);
  void Relayout();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QPointer<QWidget> widget;
    DockAlign align;
  };
  QWidget* container_;
  std::function<QRect()> client_rect_;
  std::vector<Entry> entries_;
  bool in_layout_ = false;
};

}  // namespace kv
