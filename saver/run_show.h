#pragma once

#include <string>

#include "project/kvc_project.h"
#include "saver/platform_interfaces.h"

namespace kv {

// Runs the show for a project on a platform backend and returns when its
// window has closed. An empty file list shows "No image found in Images
// List." and returns at once. Otherwise the entries are taken as names of
// files in the backend's workspace folder (their name parts), every entry is
// flagged "TRUE", the preferences file beside `programPath` is laid over the
// project (ApplyPreferencesToProject), and the show window runs modally.
// False when the show ended because none of its slides could be loaded.
// Used by the show mode, the xscreensaver window mode and the configuration
// window's one-file preview; the caller removes the workspace afterwards.
bool RunShow(TKVCProject& project, ShowBackend& backend, const std::string& programPath);

}  // namespace kv
