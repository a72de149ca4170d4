// kvsaver: the screensaver runtime. A copy of it with a payload appended is a
// self-contained screensaver.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_mode.h"
#include "app/run_modes.h"
#include "base/message_box.h"
#include "base/text.h"
#include "config/kv_forms.h"
#include "project/kvc_project.h"

// Lets a packer tell this runtime from any other program (see
// package/runtime_image.h); kept in the image even when nothing reads it.
[[gnu::used]] extern const char kvRuntimeSignature[] = "kvsaver-runtime-image";

namespace {

// Printed on stderr after every usage error; kUsage is the long form, printed on stdout for
// --help.
constexpr const char* kShortUsage =
    "Usage: kvsaver [/S | /C | /P WINDOW | /A WINDOW | --install [--keep-mode] | --uninstall]\n"
    "               [xscreensaver hack options]   (kvsaver --help tells more)\n";

constexpr const char* kUsage =
    "Usage: kvsaver [MODE [WINDOW]] [xscreensaver options]\n"
    "  /S          run the show full screen\n"
    "  /C          open the configuration window (also: no argument, /c:1234)\n"
    "  /P WINDOW   draw the preview into the X11 window WINDOW (decimal or 0x-hex)\n"
    "  /A WINDOW   change the password (does nothing on this platform)\n"
    "Modes may also be written with \"-\" or without a prefix.\n"
    "  --install [--keep-mode]   install this screensaver for you: a copy under\n"
    "                            ~/.local/share, xscreensaver's selected one, and\n"
    "                            \"<name> Settings\" in the application menu\n"
    "  --uninstall               take all of that away again\n"
    "  --version   print the version\n"
    "As an xscreensaver hack:\n"
    "  -window-id WINDOW   run the show inside the X11 window WINDOW\n"
    "  -root               run the show in $XSCREENSAVER_WINDOW when it is set,\n"
    "                      else in the root window\n"
    "  (no argument)       with $XSCREENSAVER_WINDOW set: inside that window\n"
    "  -fps                draw the frame rate and CPU load in a corner\n"
    "  -window-id wins over -root and $XSCREENSAVER_WINDOW. The other standard\n"
    "  hack options (-window, -mono, -install, -noinstall, -no-fps, -pair, -sync,\n"
    "  -visual V, -display D, -record-animation N, -exit-after N) are accepted.\n";

}  // namespace

int main(int argc, char** argv) {
  // argv[0] is left out, as ParseCommandLine expects. getenv gives null when the variable is
  // unset, and the parser treats that like an empty value.
  const kv::CommandLine line =
      kv::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"));
  using Action = kv::CommandLine::Action;
  switch (line.action) {
    case Action::kUsageError:
      // Exit code 2 marks a usage error; a failed run of a mode returns 1 instead.
      kv::WriteToStderr("kvsaver: " + line.error);
      std::fputs(kShortUsage, stderr);
      return 2;
    case Action::kHelp:
      std::fputs(kUsage, stdout);
      return 0;
    case Action::kVersion:
      // KV_VERSION is joined to the literal at compile time, so it must be defined as a string
      // literal.
      std::puts("kvsaver " KV_VERSION);
      return 0;
    case Action::kInstall:
      return kv::RunInstallMode(line.keep_mode);
    case Action::kUninstall:
      return kv::RunUninstallMode();
    case Action::kHostWindow: {
      // No value when -window-id had no argument, or when its argument or $XSCREENSAVER_WINDOW did
      // not parse as a number.
      if (!line.host_window) {
        kv::WriteToStderr("kvsaver: the host window id is missing or not a number");
        return 1;
      }
      kv::TKVCProject project;
      kv::TKVForms forms;
      return kv::RunHostWindowMode(project, forms, *line.host_window, {line.fps});
    }
    case Action::kMode:
      break;
  }

  // These are built before the mode is checked, so password mode creates them too but returns
  // without using them.
  auto project = std::make_unique<kv::TKVCProject>();
  auto forms = std::make_unique<kv::TKVForms>();
  if (line.mode == kv::RunMode::kPassword) return kv::RunPasswordMode();

  int code = 0;
  // At most one of these matches. A mode matched by none of them leaves code 0. With no arguments
  // the mode stays at its default, kConfiguration, so the configuration window opens.
  if (line.mode == kv::RunMode::kShow) code = kv::RunShowMode(*project, *forms, {line.fps});
  if (line.mode == kv::RunMode::kConfiguration) code = kv::RunConfigMode(*project, *forms, line.first_argument);
  if (line.mode == kv::RunMode::kPreview) code = kv::RunPreviewMode(*project, *forms, line.handle);
  return code;
}
