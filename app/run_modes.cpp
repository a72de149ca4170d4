/*
 * Carries out each mode. Show, configuration and host-window runs catch termination signals, find
 * the program's own file, unpack its payload into a workspace and load the form definitions. They
 * then hand over to mode_handoff and remove the workspace afterwards; while handing over, an
 * atexit handler removes it as well if exit() ends the process. Preview unpacks the same way but
 * keeps the workspace. Install and uninstall call the xss functions and print their reports.
 */
#include "app/run_modes.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "app/mode_handoff.h"
#include "app/run_mode.h"
#include "base/error.h"
#include "base/message_box.h"
#include "package/long_path.h"
#include "package/workspace.h"
#include "platform/termination_signals.h"
#include "project/preferences.h"
#include "project/unpack_payload.h"
#include "xscreensaver/programs_list.h"
#include "xscreensaver/screensaver_install.h"

namespace kv {
namespace {

std::string OwnFile() {
  char buffer[PATH_MAX];
  // readlink writes no terminating NUL, so the returned length builds the string; no result or an
  // empty LongPath counts as failure.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) throw Error("Cannot find the program's own file");
  const std::string path = LongPath(std::string(buffer, static_cast<size_t>(n)));
  if (path.empty()) throw Error("Cannot find the program's own file");
  return path;
}

// The workspace being used, for the exit handler.
Workspace* g_exit_workspace = nullptr;

void RemoveWorkspaceAtExit() {
  // Does nothing when no guard is alive, because the guard's destructor clears the pointer.
  if (g_exit_workspace) g_exit_workspace->Remove();
}

// While alive, exit() (which Qt calls when the X server goes away) removes
// the workspace too.
class WorkspaceExitGuard {
 public:
  explicit WorkspaceExitGuard(Workspace& workspace) {
    // The static local registers the handler once per process, however many guards are made. If
    // registration fails, no pointer is set and exit() leaves the workspace behind.
    static const bool registered = std::atexit(RemoveWorkspaceAtExit) == 0;
    if (registered) g_exit_workspace = &workspace;
  }
  // Cleared before RunWithWorkspace removes the workspace itself, so the handler never holds a
  // pointer to a workspace that is gone.
  ~WorkspaceExitGuard() { g_exit_workspace = nullptr; }
  WorkspaceExitGuard(const WorkspaceExitGuard&) = delete;
  WorkspaceExitGuard& operator=(const WorkspaceExitGuard&) = delete;
};

// Show and configuration: unpack, hand over, then always remove the workspace
// (a failed unpacking removes its own).
template <typename HandOver>
int RunWithWorkspace(TKVCProject& project, TKVForms& forms, HandOver hand_over,
                     const std::string& first_argument = {}) {
  ModeContext context;
  context.first_argument = first_argument;
  std::optional<Workspace> workspace;
  try {
    context.program = OwnFile();
    // OwnFile and UnpackPayload failures throw and end the run with a message box. A form-file
    // failure only fills forms_error, and HandOverConfiguration reports it later.
    workspace.emplace(PrepareProject(project, forms, &context.forms_error));
    context.workspace = workspace->path();
  } catch (const Error& e) {
    Messages().Show(e.what());
    return 1;
  }
  int code = 0;
  {
    const WorkspaceExitGuard guard(*workspace);
    code = hand_over(project, context);
  }
  // Runs whatever code hand_over returned. An exception escaping hand_over would skip it, which is
  // why RunShowWithWorkspace catches std::exception in its wrapper.
  workspace->Remove();
  return code;
}

// The show and configuration modes catch the termination signals from before
// the unpacking: a screensaver host may end the show at once, and the
// workspace must still go.
template <typename HandOver>
int RunShowWithWorkspace(TKVCProject& project, TKVForms& forms, HandOver hand_over,
                         const std::string& first_argument = {}) {
  // Stays alive for the whole run, including unpacking and the removal of the workspace.
  const TerminationSignals termination;
  return RunWithWorkspace(
      project, forms,
      [&hand_over](TKVCProject& p, const ModeContext& context) {
        // A signal that arrived during unpacking skips the handover; the run returns 0 and
        // RunWithWorkspace still removes the workspace.
        if (TerminationSignals::Raised()) return 0;
        try {
          return hand_over(p, context);
        } catch (const std::exception& e) {
          WriteToStderr(e.what());
          return 1;
        }
      },
      first_argument);
}

}  // namespace

Workspace PrepareProject(TKVCProject& project, TKVForms& forms, std::string* forms_error) {
  Workspace workspace = UnpackPayload(project, OwnFile());
  try {
    forms.LoadFromFile(project.UI.UIFile);
  } catch (const Error& e) {
    WriteToStderr(e.what());
    if (forms_error) *forms_error = e.what();
  }
  return workspace;
}

int RunShowMode(TKVCProject& project, TKVForms& forms, const ShowOptions& options) {
  return RunShowWithWorkspace(project, forms, [&options](TKVCProject& p, const ModeContext& context) {
    return HandOverShow(p, context, options.fps);
  });
}

int RunConfigMode(TKVCProject& project, TKVForms& forms, const std::string& first_argument) {
  return RunShowWithWorkspace(
      project, forms,
      [&forms](TKVCProject& p, const ModeContext& context) {
        return HandOverConfiguration(p, forms, context);
      },
      first_argument);
}

int RunHostWindowMode(TKVCProject& project, TKVForms& forms, uint64_t window, const ShowOptions& options) {
  // The window id is captured by value and the options by reference; both outlive the call.
  return RunShowWithWorkspace(project, forms, [window, &options](TKVCProject& p, const ModeContext& context) {
    return HandOverShowInWindow(p, context, window, options.fps);
  });
}

int RunPreviewMode(TKVCProject& project, TKVForms& forms, const std::string& handle_argument) {
  // Kept, not removed: the next show or configuration run takes it over.
  std::optional<Workspace> workspace;
  try {
    // Failures here go only to stderr, whereas show and configuration use the message box.
    workspace.emplace(PrepareProject(project, forms));
  } catch (const Error& e) {
    WriteToStderr(e.what());
    return 1;
  }
  // With no preview image the run succeeds without drawing, and the unpacked workspace stays.
  if (project.Setting.PreviewFile.empty()) return 0;
  // Parsed only after unpacking, so a bad handle still leaves an unpacked workspace behind.
  const auto window = ParseWindowHandle(handle_argument);
  if (!window) {
    WriteToStderr("Invalid preview window handle \"" + handle_argument + "\"");
    return 1;
  }
  return HandOverPreview(project, *window);
}

int RunPasswordMode() { return 0; }

int RunInstallMode(bool keep_mode) {
  try {
    xss::InstallRequest request;
    request.screensaver = OwnFile();
    request.keep_mode = keep_mode;
    const xss::InstallReport r = xss::InstallScreensaver(request, xss::InstallEnvironment::FromEnvironment());
    std::string done = "Installed \"" + r.label + "\" as " + r.program + ".";
    // When both are true, "selected" is reported rather than "registered".
    if (r.selected) {
      done += " It is now xscreensaver's screensaver.";
    } else if (r.registered) {
      done += " It is one of xscreensaver's screensavers.";
    }
    std::printf("%s\nIts settings: \"%s Settings\" in the application menu. To undo: %s --uninstall\n",
                done.c_str(), r.label.c_str(), xss::ShellQuote(r.program).c_str());
    if (r.carried_preferences) std::printf("Your choices from %s came along.\n", PreferencesPath(request.screensaver).c_str());
    for (const auto& note : r.notes) std::printf("%s\n", note.c_str());
    return 0;
  } catch (const Error& e) {
    WriteToStderr(std::string("kvsaver --install: ") + e.what());
    return 1;
  }
}

int RunUninstallMode() {
  try {
    // The mode name is built from the file's stem, so ".../Aquarium" gives ModeName("Aquarium").
    const std::string name = xss::ModeName(std::filesystem::path(OwnFile()).stem().string());
    const xss::UninstallReport r = xss::UninstallScreensaver(name, xss::InstallEnvironment::FromEnvironment());
    std::printf("Uninstalled %s: %s%zu files removed.\n", r.name.c_str(),
                r.unregistered ? "taken out of xscreensaver's list (with the selection it had before), " : "",
                r.removed.size());
    for (const auto& note : r.notes) std::printf("%s\n", note.c_str());
    return 0;
  } catch (const Error& e) {
    WriteToStderr(std::string("kvsaver --uninstall: ") + e.what());
    return 1;
  }
}

}  // namespace kv
