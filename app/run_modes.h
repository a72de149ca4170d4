#pragma once

#include <cstdint>
#include <string>

#include "config/kv_forms.h"
#include "package/workspace.h"
#include "project/kvc_project.h"

namespace kv {

// Unpacks the running program's payload (found through /proc/self/exe) into
// the project, then loads the form definitions from the project's UIFile;
// returns its workspace. Throws kv::Error when the unpacking fails. A
// form definition file that cannot be loaded is reported on stderr (and in
// `forms_error` when given) and the run goes on (with the definitions read
// before the fault).
Workspace PrepareProject(TKVCProject& project, TKVForms& forms, std::string* forms_error = nullptr);

// What the show modes take from the command line.
struct ShowOptions {
  bool fps = false;  // draw the frame rate and CPU load
};

// Each returns the process exit code.
int RunShowMode(TKVCProject& project, TKVForms& forms, const ShowOptions& options);
// `first_argument` as given (the preferences apply with "/C").
int RunConfigMode(TKVCProject& project, TKVForms& forms, const std::string& first_argument);
// The show inside a host's X11 window (the xscreensaver convention; 0 is the
// root window); unpacks and removes the workspace like the show mode.
int RunHostWindowMode(TKVCProject& project, TKVForms& forms, uint64_t window, const ShowOptions& options);
// Leaves the workspace in place for the next show or configuration run.
int RunPreviewMode(TKVCProject& project, TKVForms& forms, const std::string& handle_argument);
// No password services here: does nothing and creates no workspace.
int RunPasswordMode();
// --install and --uninstall: this screensaver for the user (xscreensaver and
// the application menu); a few plain lines say what was done.
int RunInstallMode(bool keep_mode);
int RunUninstallMode();

}  // namespace kv
