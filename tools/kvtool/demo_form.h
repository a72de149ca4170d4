#pragma once

#include <string>

namespace kv::tool {

// The demo's form definition file (KVGUI.wui): "MainWindow" with the
// thumbnail grid, the preview, picture buttons for every action, a link to
// the web site and a page of tips, and the "About" window it opens.
std::string DemoFormFile();

}  // namespace kv::tool
