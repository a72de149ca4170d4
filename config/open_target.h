#pragma once

#include <string>
#include <string_view>

namespace kv {

// What the "Open URL" action may hand to the desktop: web addresses (http,
// https, and "www." names as http), mail addresses (mailto), and documents
// among the screensaver's own files in its workspace. Other schemes (file:,
// smb:, custom handlers), paths outside the workspace, programs, scripts and
// desktop entries are refused.
struct OpenTarget {
  // The address, or the absolute path of the workspace document; empty when
  // nothing is opened.
  std::string target;
  // Why the parameter is not opened, naming it; empty when it is opened (or
  // when it is blank, which opens nothing silently).
  std::string refusal;
};

// `param` is the action's parameter (Windows-1252); `workspace` the folder the
// payload was unpacked into (empty: no document is opened). A relative path
// is taken in the workspace ("\" or "/" between folders), its file name also
// in another letter case.
OpenTarget CheckOpenTarget(std::string_view param, const std::string& workspace);

}  // namespace kv
