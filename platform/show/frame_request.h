#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace kv {

// Asks a window for its next frame (QWindow::requestUpdate: a frame
// callback on Wayland, the monitor's refresh on X11) and notes when the
// window's update request arrives.
class FrameRequest final : public QObject {
 public:
  // Forgets an earlier answer and asks `window`.
  void Ask(QWindow& window);
  // Forgets an earlier answer; nothing is asked.
  void Forget() { wanted_ = false; }
  // Whether the window asked was handed its update request since.
  bool Wanted() const { return wanted_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWindow> window_;
  bool wanted_ = false;
};

}  // namespace kv
