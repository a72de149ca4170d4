/*
 * Turns the program's arguments into a CommandLine. The first argument alone is checked for help,
 * version, uninstall and install. Otherwise every argument is sorted into xscreensaver hack
 * options, recognised through the two name tables, and the rest. The first of the rest is read as
 * a mode, and for preview and password the second is read as a window handle. The action then
 * follows from which of -window-id, -root, the rest and $XSCREENSAVER_WINDOW were present.
 */
#include "app/command_line.h"

#include <string_view>

#include "base/text.h"

namespace kv {
namespace {

// Options that stand alone; only root, fps and no-fps change the result, and the others are
// accepted and dropped.
constexpr std::string_view kFlagOptions[] = {"root", "window", "mono", "install", "noinstall",
                                             "fps",  "no-fps", "pair", "sync"};
// Options that consume the next argument; only window-id's value is read.
constexpr std::string_view kValueOptions[] = {"window-id", "visual", "display", "record-animation", "exit-after"};

// The option's name without its "-" or "--", or empty for anything else.
std::string_view HackOptionName(std::string_view arg) {
  // "--" is tested before "-", so "-fps" and "--fps" both give "fps"; "/S" has no dash and goes to
  // the rest.
  if (arg.starts_with("--")) {
    arg.remove_prefix(2);
  } else if (arg.starts_with("-")) {
    arg.remove_prefix(1);
  } else {
    return {};
  }
  for (const auto name : kFlagOptions) {
    if (arg == name) return name;
  }
  for (const auto name : kValueOptions) {
    if (arg == name) return name;
  }
  return {};
}

bool TakesValue(std::string_view name) {
  for (const auto option : kValueOptions) {
    if (name == option) return true;
  }
  return false;
}

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, const char* xscreensaver_window) {
  CommandLine line;
  const std::string first = args.empty() ? "" : args[0];
  // These count only as the first argument; anywhere later they land in the rest like any other
  // non-option.
  if (first == "--help" || first == "-h" || first == "--version" || first == "--uninstall") {
    if (args.size() > 1) return UsageError(first + " takes no other argument, not '" + args[1] + "'");
    line.action = first == "--version"     ? CommandLine::Action::kVersion
                  : first == "--uninstall" ? CommandLine::Action::kUninstall
                                           : CommandLine::Action::kHelp;
    return line;
  }
  if (first == "--install") {
    line.action = CommandLine::Action::kInstall;
    for (size_t i = 1; i < args.size(); ++i) {
      // Every following argument must be --keep-mode; repeating it is allowed.
      if (args[i] != "--keep-mode") return UsageError("--install takes only --keep-mode, not '" + args[i] + "'");
      line.keep_mode = true;
    }
    return line;
  }

  bool hack_options = false;
  bool root = false;
  bool window_id = false;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = HackOptionName(args[i]);
    if (name.empty()) {
      rest.push_back(args[i]);
      continue;
    }
    hack_options = true;
    if (TakesValue(name)) {
      if (name == "window-id") {
        window_id = true;
        // A trailing -window-id gives no value here rather than a usage error; main then reports
        // the missing id.
        line.host_window = i + 1 < args.size() ? ParseWindowHandle(args[i + 1]) : std::nullopt;
      } else if (i + 1 == args.size()) {
        return UsageError(args[i] + " needs a value");
      }
      // Skips the value so that, for example, "-display :0" does not leave ":0" in the rest.
      ++i;
    } else if (name == "root") {
      root = true;
    } else if (name == "fps" || name == "no-fps") {
      // When both appear, the later of -fps and -no-fps wins.
      line.fps = name == "fps";
    }
  }
  const bool host_variable = xscreensaver_window != nullptr && *xscreensaver_window != 0;

  if (!rest.empty()) {
    line.first_argument = rest[0];
    line.mode = ModeOf(ModeText(rest[0]));
    const bool takes_handle = line.mode == RunMode::kPreview || line.mode == RunMode::kPassword;
    if (line.mode == RunMode::kNone) return UsageError("'" + rest[0] + "' is not a mode");
    if (takes_handle && rest.size() > 1) line.handle = UpperCase(rest[1]);
    // For example, "/S x" and "/P 123 x" both fail on 'x'.
    if (rest.size() > (takes_handle ? 2u : 1u)) return UsageError("'" + rest[takes_handle ? 2 : 1] + "' is not understood");
    if ((window_id || root) && line.mode != RunMode::kShow) {
      return UsageError("'" + rest[0] + "' cannot run in a host window");
    }
  }
  // Order of precedence: -window-id, then the variable (only with -root or no mode), then -root
  // alone as the root window. With no arguments and the variable set, the window is used instead
  // of the default configuration mode.
  if (window_id) {
    line.action = CommandLine::Action::kHostWindow;
  } else if ((root || rest.empty()) && host_variable) {
    line.action = CommandLine::Action::kHostWindow;
    line.host_window = ParseWindowHandle(xscreensaver_window);
  } else if (root) {
    line.action = CommandLine::Action::kHostWindow;
    line.host_window = 0;
  } else if (rest.empty() && hack_options) {
    line.mode = RunMode::kShow;
  }
  // Every case not chosen above keeps action kMode.
  return line;
}

}  // namespace kv
