/*
 * Runs one configuration session. Qt message boxes are installed for its lifetime, and the
 * services and session are built over the caller's objects. A signal already raised skips opening
 * the window but still returns 0.
 */
#include "platform/config_window/run_configuration.h"

#include "base/message_box.h"
#include "config/config_window.h"
#include "platform/config_window/qt_config_services.h"
#include "platform/qt_message_box.h"
#include "platform/termination_signals.h"

namespace kv {

int RunConfiguration(const TKVForms& forms, TKVCProject& project, const ProgramStart& start,
                     const std::string& workspace, DesignedWindowFactory& windows) {
  // Modal loops end on these signals through the application's ModalTermination.
  const TerminationSignals termination;
  QtMessageBox boxes;
  SetMessages(&boxes);
  QtConfigServices services(windows, workspace, start.program);
  ConfigSession session(forms, project, start, services);
  session.workspace = workspace;
  const bool opened = TerminationSignals::Raised() || OpenConfiguration(session);
  // Cleared before boxes goes out of scope.
  SetMessages(nullptr);
  return opened ? 0 : 1;
}

}  // namespace kv
