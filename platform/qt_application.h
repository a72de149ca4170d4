#pragma once

#include <functional>
#include <memory>

class QApplication;

namespace kv {

class ModalTermination;

// The process's application object: one QApplication, its title a single
// blank. Create it once, early in main, and keep it for the whole run.
//
// Termination: while a TerminationSignals catch stands, SIGTERM, SIGINT and
// SIGHUP end every modal loop of the application. Each visible modal dialog
// is rejected and each other modal window or popup closed, so every nested
// exec() returns, innermost first; a modal window shown after the signal is
// closed as soon as it shows, and RunModalLoop returns. Callers only need to
// check TerminationRequested() after a modal loop returns and not start
// further work. (When the X server goes away, Qt ends the process through
// exit(), whose handlers remove the workspace.)
//
// Input grabs: while a modal widget is up, no window of the application holds
// the keyboard or pointer grab, so the modal widget can be answered; a window
// that needs its grab takes it again once no modal widget is active.
class QtApplication {
 public:
  QtApplication(int& argc, char** argv);
  ~QtApplication();
  QtApplication(const QtApplication&) = delete;
  QtApplication& operator=(const QtApplication&) = delete;

  // Handles every event that is pending now, then returns.
  static void ProcessMessages();

  // The modal loop: handles one pending event at a time and, whenever the
  // queue is empty, calls `idle`. When idle returns true it is called again
  // as soon as the queue is empty again; false lets the loop wait for the next
  // event. Returns once `done` is true (tested after every event and pass),
  // or a termination signal arrived.
  static void RunModalLoop(const std::function<bool()>& idle, const std::function<bool()>& done);

  // Whether a termination signal arrived (see TerminationSignals).
  static bool TerminationRequested();

 private:
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<ModalTermination> termination_;
};

}  // namespace kv
