#pragma once

#include <QMouseEvent>
#include <functional>
#include <utility>

namespace kv {

// A widget that takes its own left clicks (press and release over it) and
// reports them; its mouse presses never reach the widgets below.
template <class Base>
class ClickSource : public Base {
 public:
  using Base::Base;
  void SetOnClick(std::function<void()> handler) { on_click_ = std::move(handler); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool was_pressed = pressed_;
    pressed_ = false;
    event->accept();
    if (was_pressed && event->button() == Qt::LeftButton && this->rect().contains(event->position().toPoint()) &&
        on_click_) {
      on_click_();
    }
  }

 private:
  std::function<void()> on_click_;
  bool pressed_ = false;
};

}  // namespace kv
