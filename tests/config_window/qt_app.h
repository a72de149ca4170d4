#pragma once

#include <QApplication>

namespace kv::testing {

// The one QApplication of the test process.
inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "kv_config_window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

}  // namespace kv::testing
