// kvsaver's command line: the screensaver modes, xscreensaver's hack options,
// --install/--uninstall, and everything else refused.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace kv {
namespace {

using Action = CommandLine::Action;

// One expectation: the arguments, the value passed as ParseCommandLine's second argument (null
// when absent), and the action, mode, host window and fps flag the parser must report.
struct Case {
  std::vector<std::string> args;
  const char* host_variable;
  Action action;
  RunMode mode;
  std::optional<uint64_t> host;
  bool fps;
};

TEST(CommandLine, ModesHackOptionsAndHostWindows) {
  // The table shows that no arguments mean configuration and that a host variable alone selects
  // host-window mode, in hex or decimal. It also shows that -window-id overrides that variable
  // (0x10 gives 16), that a Windows mode switch such as /S wins over it, and that the last of
  // --fps and -no-fps decides.
  const Case cases[] = {
      {{}, nullptr, Action::kMode, RunMode::kConfiguration, {}, false},
      {{"/c:4711"}, nullptr, Action::kMode, RunMode::kConfiguration, {}, false},
      {{"-s", "-fps"}, nullptr, Action::kMode, RunMode::kShow, {}, true},
      {{"S", "--fps", "-no-fps"}, nullptr, Action::kMode, RunMode::kShow, {}, false},
      {{"/p", "1234"}, nullptr, Action::kMode, RunMode::kPreview, {}, false},
      {{"-pair", "-sync"}, nullptr, Action::kMode, RunMode::kShow, {}, false},  // hack options, not "-P" "-S"
      {{}, "0x40", Action::kHostWindow, RunMode::kConfiguration, 0x40, false},
      {{"--root", "-fps"}, "77", Action::kHostWindow, RunMode::kConfiguration, 77, true},
      {{"-fps"}, "77", Action::kHostWindow, RunMode::kConfiguration, 77, true},
      {{"-root"}, nullptr, Action::kHostWindow, RunMode::kConfiguration, 0, false},
      {{"-root", "-window-id", "0x10", "-visual", "GL", "-install"}, "77", Action::kHostWindow,
       RunMode::kConfiguration, 16, false},
      {{"/S"}, "77", Action::kMode, RunMode::kShow, {}, false},
      {{"-window-id", "x"}, nullptr, Action::kHostWindow, RunMode::kConfiguration, {}, false},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args, c.host_variable);
    std::string args;
    for (const auto& a : c.args) args += a + " ";
    EXPECT_EQ(line.action, c.action) << args << line.error;
    // Mode and host window are each compared only for the action that sets them; fps is compared
    // in every case.
    if (c.action == Action::kMode) {
      EXPECT_EQ(line.mode, c.mode) << args;
    }
    if (c.action == Action::kHostWindow) {
      EXPECT_EQ(line.host_window, c.host) << args;
    }
    EXPECT_EQ(line.fps, c.fps) << args;
  }
  // The preview handle is kept as text and uppercased: "0x7f" comes back as "0X7F".
  EXPECT_EQ(ParseCommandLine({"/p", "0x7f"}, nullptr).handle, "0X7F");
}

TEST(CommandLine, OursAndUnknownArguments) {
  EXPECT_EQ(ParseCommandLine({"--install"}, nullptr).action, Action::kInstall);
  EXPECT_TRUE(ParseCommandLine({"--install", "--keep-mode"}, nullptr).keep_mode);
  EXPECT_EQ(ParseCommandLine({"--uninstall"}, nullptr).action, Action::kUninstall);
  EXPECT_EQ(ParseCommandLine({"--help"}, nullptr).action, Action::kHelp);
  EXPECT_EQ(ParseCommandLine({"--version"}, nullptr).action, Action::kVersion);
  // Near misses, Windows switches with extra words, and our options followed by anything unknown
  // are each refused with a non-empty message.
  const std::vector<std::string> refused[] = {{"--instal"}, {"/X"},        {"--foo"},       {"SHOW"},
                                              {"/S", "x"},  {"/P", "1", "2"}, {"--install", "-x"},
                                              {"--uninstall", "now"}, {"/C", "-root"}, {"-display"}};
  for (const auto& args : refused) {
    const CommandLine line = ParseCommandLine(args, nullptr);
    EXPECT_EQ(line.action, Action::kUsageError) << args[0];
    EXPECT_FALSE(line.error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace kv
