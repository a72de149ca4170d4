#include "app/mode_handoff.h"

#include <cstdlib>
#include <memory>

#include "base/error.h"
#include "base/message_box.h"
#include "config/kv_forms.h"
#include "platform/config_window/run_configuration.h"
#include "platform/forms/qt_designed_window_factory.h"
#include "platform/qt_application.h"
#include "platform/qt_message_box.h"
#include "platform/show/qt_show_backend.h"
#include "platform/show/x11_drawable.h"
#include "saver/disk_files.h"

namespace kv {

namespace {

// The application object for the show; none without a display to show on
// (the caller then reports that and ends).
std::unique_ptr<QtApplication> StartApplication() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0)) {
    Messages().Show("No display to show on.");
    return nullptr;
  }
  static int argc = 1;
  static char name[] = "kvsaver";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QtApplication>(argc, argv);
}

}  // namespace

int HandOverShow(TKVCProject& project, const ModeContext& context, bool fps) {
  const auto application = StartApplication();
  if (!application) return 1;
  // The screensaver's own run takes keyboard and pointer, as screen lockers do.
  return RunShowOnDesktop(project, context.workspace, context.program, true, fps);
}

int HandOverShowInWindow(TKVCProject& project, const ModeContext& context, uint64_t window, bool fps) {
  const auto application = StartApplication();
  if (!application) return 1;
  return RunShowInX11Window(project, static_cast<unsigned long>(window), context.workspace, context.program,
                            fps);
}

int HandOverConfiguration(TKVCProject& project, TKVForms& forms, const ModeContext& context) {
  const auto application = StartApplication();
  if (!application) return 1;
  if (!context.forms_error.empty()) {
    QtMessageBox boxes;
    boxes.ShowError("The configuration window cannot be opened: the form file " + project.UI.UIFile +
                    " did not load: " + context.forms_error);
    return 1;
  }
  QtDesignedWindowFactory windows;
  return RunConfiguration(forms, project, {context.program, context.first_argument}, context.workspace,
                          windows);
}

int HandOverPreview(TKVCProject& project, uint64_t window) {
  // No display, or no such window (it said which): nothing was drawn.
  if (!WaitForWindowVisible(static_cast<unsigned long>(window))) return 1;
  // The name may differ from the unpacked file's in letter case.
  const std::string& preview = project.Setting.PreviewFile;
  const std::string path = DiskFiles({}, {}).Find(preview).value_or(preview);
  return DrawPreviewIntoX11Window(path, static_cast<unsigned long>(window)) ? 0 : 1;
}

}  // namespace kv
