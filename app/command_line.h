#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/run_mode.h"

namespace kv {

// What the command line asks for. Before the mode is read, the standard
// options xscreensaver documents for its hacks are taken out (both "-x" and
// "--x"): -root, -window, -mono, -install, -noinstall, -fps, -no-fps, -pair,
// -sync, and with a value -window-id, -visual, -display, -record-animation,
// -exit-after. Only -fps (the frame-rate overlay), -root and -window-id act.
struct CommandLine {
  enum class Action {
    kUsageError,  // `error` says what; usage on stderr, exit 2
    kHelp,
    kVersion,
    kInstall,
    kUninstall,
    kHostWindow,  // the show in `host_window` (0: the root window)
    kMode,        // a screensaver switch (`mode`) with its arguments
  };
  Action action = Action::kMode;
  std::string error;
  RunMode mode = RunMode::kConfiguration;
  std::string first_argument;  // the mode argument as given
  std::string handle;          // the argument after it, upper-cased
  std::optional<uint64_t> host_window;  // no value: not a number
  bool keep_mode = false;
  bool fps = false;
};

// `args` without argument 0; `xscreensaver_window` is $XSCREENSAVER_WINDOW
// (null when unset). A host window is used with -window-id, or with -root or
// only hack options while $XSCREENSAVER_WINDOW is set (-window-id wins);
// -root alone means the root window; hack options alone mean the show.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const char* xscreensaver_window);

}  // namespace kv
