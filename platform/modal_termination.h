#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>

class QWindow;

namespace kv {

// How many times a modal window made the application's windows give up
// their input grabs; a window that holds a grab takes it again when this
// has changed.
uint64_t InputGrabReleases();
// Records that `window` took the keyboard and pointer grabs: the next modal
// window releases them. Only such windows are asked to release (Wayland
// complains about releasing a pointer grab a window never held).
void NoteInputGrab(QWindow* window);

// Ends the application's modal loops when a termination signal arrives:
// wakes on TerminationSignals' descriptor, rejects every visible modal
// dialog and closes every other modal window and popup, and closes modal
// windows that show after the signal. While a modal widget shows, the
// windows that took the keyboard and pointer grabs give them up.
class ModalTermination final : public QObject {
 public:
  ModalTermination();
  ~ModalTermination() override;

  // Closes what is modal now, when a signal has arrived.
  void CloseModalsIfTerminating();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kv
