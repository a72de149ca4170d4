#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>

namespace kv {

// How many times a modal window made the application's windows give up
// their input grabs; a window that holds a grab takes it again when this
// has changed.
uint64_t InputGrabReleases();

// Ends the application's modal loops when a termination signal arrives:
// wakes on TerminationSignals' descriptor, rejects every visible modal
// dialog and closes every other modal window and popup, and closes modal
// windows that show after the signal. While a modal widget shows, the
// application's windows give up their keyboard and pointer grabs.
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
