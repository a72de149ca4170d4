#pragma once

#include <memory>

#include "platform/termination_signals.h"

class QSocketNotifier;
class QTimer;

namespace kv {

// While alive, SIGTERM, SIGINT and SIGHUP end the configuration window:
// every dialog is declined and every window closed (again and again, so a
// box opened while closing goes too), and each modal loop returns.
class ConfigTermination {
 public:
  ConfigTermination();
  ~ConfigTermination();
  ConfigTermination(const ConfigTermination&) = delete;
  ConfigTermination& operator=(const ConfigTermination&) = delete;

  static bool Raised() { return TerminationSignals::Raised(); }

 private:
  void Start();

  TerminationSignals signals_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QTimer> closer_;
};

}  // namespace kv
