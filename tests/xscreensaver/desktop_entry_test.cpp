// Desktop entries quoted for their syntax.
#include <gtest/gtest.h>

#include "xscreensaver/desktop_entry.h"

namespace kv::xss {
namespace {

// Each case pairs a raw path with its expected Exec argument. A plain path stays bare. A space or
// apostrophe wraps it in double quotes. Inside the quotes, "$", "`", "\"" and "\\" each gain a
// backslash. A "%" doubles to "%%" without forcing quotes.
TEST(DesktopEntry, ExecArgumentsAreQuotedAndEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/demo.scr", "/home/u/demo.scr"},
      {"/home/u/my saver.scr", "\"/home/u/my saver.scr\""},
      {"/a/$HOME`id`\"q\"\\b", "\"/a/\\$HOME\\`id\\`\\\"q\\\"\\\\b\""},
      {"/a/100%", "/a/100%%"},
      {"/a/it's", "\"/a/it's\""},
  };
  for (const auto& [argument, quoted] : cases) EXPECT_EQ(DesktopExecArgument(argument), quoted) << argument;
}

TEST(DesktopEntry, ValuesAreStringEscaped) {
  // The leading space becomes "\s", the backslash doubles, and the newline and tab become "\n" and
  // "\t".
  EXPECT_EQ(DesktopString(" Sea\\Sky\nx\ty"), "\\sSea\\\\Sky\\nx\\ty");
  // The Exec path is escaped twice: the argument quoting doubles its backslash, then the string
  // escaping doubles both again.
  const std::string entry = ApplicationEntry("Sea Settings", "c", "/a b/x\\y.scr", "/C", "/i.png");
  // The Exec value after both escapes: "\" four times inside quotes.
  EXPECT_NE(entry.find("Exec=\"/a b/x\\\\\\\\y.scr\" /C\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Name=Sea Settings\n"), std::string::npos);
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n"));
}

}  // namespace
}  // namespace kv::xss
