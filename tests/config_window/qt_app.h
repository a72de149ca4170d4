#pragma once

#include <QApplication>

namespace kv::testing {

// The one QApplication of the test process, on Qt's offscreen platform
// unless the environment names another.
inline QApplication& TestApplication() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kv_config_window_tests";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: destroying it among the other statics
  // at exit would outlive the platform plugin's.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace kv::testing
