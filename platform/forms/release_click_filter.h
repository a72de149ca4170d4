#pragma once

// Clicks on widgets that handle their mouse themselves (edits, grids, tab
// bars): a left release over the widget after a left press on it.

#include <QObject>
#include <QWidget>
#include <functional>

namespace kv {

class ReleaseClickFilter : public QObject {
 public:
  ReleaseClickFilter(QWidget* widget, std::function<void()> handler);

  // A click setter for `widget`: each call replaces the handler.
  static std::function<void(std::function<void()>)> Installer(QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* widget_;
  std::function<void()> handler_;
  bool pressed_ = false;
};

}  // namespace kv
