// kvtool xscreensaver install / remove against a user's preferences file.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/tool_runner.h"

namespace kv::testing {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class XscreensaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_);
    fs::create_directory(dir_ / "proj");
    WriteFile(dir_ / "proj/project.ini",
              "[FileList]\nA.JPG=1\n[General]\nProductName=Sea & Sky\nPublisher=Wave Works\n"
              "Website=https://example.org/\n");
    WriteFile(dir_ / "proj/A.JPG", "picture");
    ASSERT_EQ(Tool("pack " + Quote(dir_ / "proj") + " -o " + Quote(scr_)).code, 0);
  }
  ToolRun Tool(const std::string& args) {
    return RunProgram(KvtoolPath(), args, dir_.path(),
                      "HOME=" + Quote(home_) + " XDG_DATA_HOME=" + Quote(dir_ / "data"));
  }
  ToolRun Install(const std::string& extra = "") {
    return Tool("xscreensaver install " + Quote(scr_) + " --config-dir " + Quote(dir_ / "config") +
                " --defaults-from " + Quote(dir_ / "defaults") + " " + extra);
  }
  std::string Prefs() { return ReadFile(home_ + "/.xscreensaver").value_or(""); }

  TempDir dir_;
  std::string home_ = dir_ / "home";
  std::string scr_ = dir_ / "Sea Scenes.scr";
  std::string program_ = dir_ / "data/kvsaver/xscreensaver/sea-scenes";
};

// Without a preferences file, one is written from xscreensaver's built-in
// defaults (here a program holding two of them), with this mode last.
TEST_F(XscreensaverTest, NewPreferencesStartFromXscreensaversDefaults) {
  WriteFile(dir_ / "defaults", std::string("\x7F" "ELF") + '\0' + "*mode:\t\trandom" + '\0' + "other" + '\0' +
                                   "*programs:\t\t\\n  maze --root \\n  GL: gears --root \\n" + '\0');
  fs::create_directory(dir_ / "config");
  const ToolRun run = Install();
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "\"select\": 3")) << run.out;
  const std::string prefs = Prefs();
  EXPECT_TRUE(Has(prefs, "mode:\t\trandom\n")) << prefs;
  const auto maze = prefs.find("maze --root");
  const auto gears = prefs.find("GL: gears --root");
  const auto ours = prefs.find("\"Sea & Sky\" " + program_ + " --root");
  ASSERT_NE(ours, std::string::npos) << prefs;
  EXPECT_LT(maze, gears);
  EXPECT_LT(gears, ours);
  EXPECT_TRUE(fs::exists(program_));
  EXPECT_EQ(fs::status(program_).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  const std::string xml = ReadFile(dir_ / "config/sea-scenes.xml").value_or("");
  EXPECT_TRUE(Has(xml, "<screensaver name=\"sea-scenes\" _label=\"Sea &amp; Sky\">")) << xml;
  EXPECT_TRUE(Has(xml, "Sea &amp; Sky, by Wave Works.")) << xml;
  EXPECT_TRUE(Has(xml, "https://example.org/")) << xml;
}

// An existing file keeps its settings and other modes; installing again
// replaces the entry instead of adding a second; removing takes only it.
TEST_F(XscreensaverTest, KeepsTheUsersSettingsAndOtherModes) {
  const std::string original =
      "# mine\ntimeout:\t0:05:00\nprograms:\t\t\\\n\t\t\"My Maze\" maze --root \\n\\\n"
      "-\t\tGL: gears --root \\n\nlock:\t\tTrue\n";
  // Kept in a dotfiles folder through a link, readable by its owner alone.
  fs::create_directory(dir_ / "dotfiles");
  WriteFile(dir_ / "dotfiles/xscreensaver", original);
  fs::permissions(dir_ / "dotfiles/xscreensaver", fs::perms(0600));
  fs::create_symlink(dir_ / "dotfiles/xscreensaver", home_ + "/.xscreensaver");
  ASSERT_EQ(Install().code, 0);
  EXPECT_TRUE(fs::is_symlink(home_ + "/.xscreensaver"));
  EXPECT_EQ(fs::status(dir_ / "dotfiles/xscreensaver").permissions(), fs::perms(0600));
  const ToolRun again = Install();
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_TRUE(Has(again.out, "\"select\": 3")) << again.out;
  EXPECT_TRUE(Has(again.err, "sudo install -m 644")) << "the system folder is not writable: " << again.err;
  std::string prefs = Prefs();
  EXPECT_TRUE(prefs.starts_with("# mine\ntimeout:\t0:05:00\nprograms:")) << prefs;
  EXPECT_TRUE(prefs.ends_with("lock:\t\tTrue\n")) << prefs;
  EXPECT_TRUE(Has(prefs, "\"My Maze\" maze --root")) << prefs;
  EXPECT_TRUE(Has(prefs, "-\t\tGL: gears --root")) << prefs;
  EXPECT_EQ(prefs.find(program_), prefs.rfind(program_)) << prefs;

  const ToolRun removed = Tool("xscreensaver remove sea-scenes --config-dir " + Quote(dir_ / "config"));
  ASSERT_EQ(removed.code, 0) << removed.err;
  prefs = Prefs();
  EXPECT_FALSE(Has(prefs, program_)) << prefs;
  EXPECT_TRUE(Has(prefs, "\"My Maze\" maze --root")) << prefs;
  EXPECT_TRUE(prefs.ends_with("lock:\t\tTrue\n")) << prefs;
  EXPECT_FALSE(fs::exists(program_));
  const ToolRun missing = Tool("xscreensaver remove sea-scenes");
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(Has(missing.err, "no mode named sea-scenes is installed")) << missing.err;
}

TEST_F(XscreensaverTest, RefusesWhatIsNotAScreensaver) {
  WriteFile(dir_ / "notes.txt", "text");
  const std::pair<std::string, std::string> cases[] = {
      {"xscreensaver install " + Quote(dir_ / "none.scr"), "none.scr does not exist"},
      {"xscreensaver install " + Quote(dir_ / "notes.txt"), "notes.txt is not a screensaver"},
      {"xscreensaver install " + Quote(BuildDir() + "/app/kvsaver"), "kvsaver is not a screensaver"},
      {"xscreensaver remove ../x", "'../x' is not a mode name"},
  };
  for (const auto& [args, message] : cases) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.code, 1) << args;
    EXPECT_TRUE(Has(run.err, message)) << args << "\n" << run.err;
  }
  EXPECT_FALSE(fs::exists(home_ + "/.xscreensaver"));
}

}  // namespace
}  // namespace kv::testing
