#pragma once

#include <string>

#include "package/workspace.h"
#include "project/kvc_project.h"

namespace kv {

// Unpacks the payload of the program file (given as its LongPath) into a
// workspace folder of its own and fills the project: file list entries,
// PreviewFile and UIFile then point into the workspace. Returns the
// workspace, owned while the result lives. Throws kv::Error when the file
// has no payload, the payload is damaged or the workspace is refused;
// nothing stays written then.
Workspace UnpackPayload(TKVCProject& project, const std::string& program_long_path);

}  // namespace kv
