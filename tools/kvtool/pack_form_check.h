#pragma once

#include <string>

namespace kv::tool {

// Reads a form definition file as the screensaver will, and every window in
// it as the configuration window creates it. Throws kv::Error naming the
// fault and the line of the file it is on; a file without a "MainWindow"
// (the configuration window) is refused too.
void CheckFormFile(const std::string& path);

}  // namespace kv::tool
