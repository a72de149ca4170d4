/*
 * Ask moves one event filter onto the asked window and requests an update; the filter raises the
 * flag when that window's UpdateRequest passes through.
 */
#include "platform/show/frame_request.h"

#include <QEvent>

namespace kv {

void FrameRequest::Ask(QWindow& window) {
  wanted_ = false;
  if (window_ != &window) {
    if (window_ != nullptr) window_->removeEventFilter(this);
    window_ = &window;
    window.installEventFilter(this);
  }
  window.requestUpdate();
}

bool FrameRequest::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::UpdateRequest) wanted_ = true;
  // Returning false lets the update request still reach the window itself.
  return false;
}

}  // namespace kv
