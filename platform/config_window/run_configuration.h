#pragma once

#include <string>

#include "config/designed_window.h"
#include "config/kv_forms.h"
#include "project/kvc_project.h"
#include "project/preferences.h"

namespace kv {

// Opens the designed window "MainWindow" and returns when it has closed, or
// when SIGTERM, SIGINT or SIGHUP ended it: 0, or 1 after a message box said
// why it could not be opened. Needs a QtApplication.
int RunConfiguration(const TKVForms& forms, TKVCProject& project, const ProgramStart& start,
                     const std::string& workspace, DesignedWindowFactory& windows);

}  // namespace kv
