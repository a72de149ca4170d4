#pragma once

#include <cstdint>
#include <string>

#include "config/kv_forms.h"
#include "project/kvc_project.h"

namespace kv {

// What a mode that unpacked the payload knows of its run.
struct ModeContext {
  std::string workspace;       // the workspace folder, ending in "/"
  std::string program;         // the program's own long path
  std::string first_argument;  // the command line's first argument, as given
  std::string forms_error;     // why the form definition file did not load
};

// Where the run modes hand over to the show, the configuration window and
// the preview drawing. Each returns the process exit code.
// `fps`: the frame rate and CPU load drawn over the show.
int HandOverShow(TKVCProject& project, const ModeContext& context, bool fps);
// The show inside a host's X11 window (0: the root window).
int HandOverShowInWindow(TKVCProject& project, const ModeContext& context, uint64_t window, bool fps);
// The configuration window, on the process-wide form definitions.
int HandOverConfiguration(TKVCProject& project, TKVForms& forms, const ModeContext& context);
// Waits for the preview window (an X11 window id) and draws into it.
int HandOverPreview(TKVCProject& project, uint64_t window);

}  // namespace kv
