#pragma once

#include <string>
#include <vector>

namespace kv::xss {

// Installing a screensaver for the user: a copy keeping a ".scr" name under
// $XDG_DATA_HOME/kvsaver/xscreensaver (with the preferences beside the
// original carried over), an entry in xscreensaver's programs list (made the
// selected one), a description for xscreensaver's settings dialog and a
// desktop entry that opens the configuration window. Everything is checked
// before the first write; every file is written atomically, never through a
// link that is not the user's own; a record beside the copy says what was
// made, and uninstalling takes away exactly that.

// Where things go; FromEnvironment reads $HOME (else the password entry),
// $XDG_DATA_HOME (when absolute), $PATH and $WAYLAND_DISPLAY.
struct InstallEnvironment {
  std::string home;
  std::string data_home;
  std::string config_dir = "/usr/share/xscreensaver/config";  // the settings dialog's descriptions
  bool xscreensaver_installed = false;
  bool xscreensaver_running = false;
  bool wayland = false;
  static InstallEnvironment FromEnvironment();
};

struct InstallRequest {
  std::string screensaver;  // the file to install (its LongPath)
  std::string name;         // the mode name; empty: from the file name
  bool keep_mode = false;   // leave xscreensaver's mode and selection alone
};

struct InstallReport {
  std::string name;
  std::string label;
  std::string program;      // the copy
  std::string preferences;  // ~/.xscreensaver
  std::string description;  // where the settings dialog reads it, or the copy beside the program
  std::string desktop_entry;
  bool registered = false;  // in ~/.xscreensaver
  bool selected = false;
  size_t index = 0;                // the entry's place in the programs list
  bool carried_preferences = false;
  std::vector<std::string> notes;  // what is missing and what to do about it
};

// Throws kv::Error (in the user's words, nothing written) when something is
// in the way; a failure while writing takes back what was written.
InstallReport InstallScreensaver(const InstallRequest& request, const InstallEnvironment& environment);

struct UninstallReport {
  std::string name;
  bool unregistered = false;
  std::vector<std::string> removed;
  std::vector<std::string> notes;
};

// Throws kv::Error when no screensaver of that name is installed, or when
// ~/.xscreensaver cannot be read or written (nothing removed then).
UninstallReport UninstallScreensaver(const std::string& name, const InstallEnvironment& environment);

// A mode name from a file name: lower-case letters, digits and single "-".
std::string ModeName(const std::string& text);

}  // namespace kv::xss
