// kvtool xscreensaver install / remove against a user's home folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tests/tools/tool_runner.h"

namespace kv::testing {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test starts with Sea Scenes.scr packed from a one-picture project named "Sea & Sky".
class XscreensaverTest : public ::testing::Test {
 protected:
  void SetUp() override { Pack("Sea & Sky"); }
  // Can run again to repack scr_ under another product name, over folders that may already exist.
  void Pack(const std::string& product) {
    fs::create_directories(home_);
    fs::create_directories(dir_ / "proj");
    WriteFile(dir_ / "proj/project.ini",
              "[FileList]\nA.JPG=1\n[General]\nProductName=" + product +
                  "\nPublisher=Wave Works\nWebsite=https://example.org/\n");
    WriteFile(dir_ / "proj/A.JPG", "picture");
    // A failed ASSERT here returns only from Pack, not from the calling test.
    ASSERT_EQ(Tool("pack " + Quote(dir_ / "proj") + " -o " + Quote(scr_)).code, 0);
  }
  ToolRun Tool(const std::string& args) {
    // HOME and XDG_DATA_HOME point into dir_, quoted since data_ holds a blank, so preferences and
    // data files land below the test's folder.
    return RunProgram(KvtoolPath(), args, dir_.path(),
                      "HOME=" + Quote(home_) + " XDG_DATA_HOME=" + Quote(data_));
  }
  ToolRun Install(const std::string& extra = "") {
    return Tool("xscreensaver install " + Quote(scr_) + " --config-dir " + Quote(dir_ / "config") + " " + extra);
  }
  // sea-scenes is the name install makes from Sea Scenes.scr, as program_ shows.
  ToolRun Remove() { return Tool("xscreensaver remove sea-scenes --config-dir " + Quote(dir_ / "config")); }
  std::string Prefs() { return ReadFile(home_ + "/.xscreensaver").value_or(""); }
  // Every file below the home and data folders, for "nothing was written".
  std::vector<std::string> Files() {
    std::vector<std::string> files;
    for (const std::string& root : {home_, data_}) {
      if (!fs::exists(root)) continue;
      // Lists folders as well as files. The sort makes two listings comparable whatever order the
      // iterator yields.
      for (const auto& e : fs::recursive_directory_iterator(root)) files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  TempDir dir_;
  std::string home_ = dir_ / "home";
  std::string data_ = dir_ / "data dir";  // a blank in $XDG_DATA_HOME
  std::string scr_ = dir_ / "Sea Scenes.scr";
  // Where install puts its copy: $XDG_DATA_HOME/kvsaver/xscreensaver/<name>.scr.
  std::string program_ = dir_ / "data dir/kvsaver/xscreensaver/sea-scenes.scr";
  // The expected programs line: the label in double quotes, two spaces, the single-quoted path and
  // --root.
  std::string entry_ = "\"Sea & Sky\"  '" + program_ + "' --root";
};

TEST_F(XscreensaverTest, InstallsCopiesSelectsAndRemovesAgain) {
  fs::create_directory(dir_ / "config");
  // An .ini beside the .scr with the same base name is carried to the copy, as carried_preferences
  // reports.
  WriteFile(dir_ / "Sea Scenes.ini", "[Setting]\nDuration=7\n");
  const ToolRun run = Install();
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "\"select\": 0")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"carried_preferences\": true")) << run.out;
  // A preferences file that install creates holds just the one entry, mode one, and selected 0,
  // that entry's index.
  EXPECT_EQ(Prefs(),
            "# XScreenSaver Preferences File\nprograms:\t\t\t\t\t\t\t\t      \\\n\t\t\t\t" + entry_ +
                "\\n\nmode:\t\tone\nselected:\t0\n");
  EXPECT_EQ(fs::status(program_).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(ReadFile(dir_ / "data dir/kvsaver/xscreensaver/sea-scenes.ini"), "[Setting]\nDuration=7\n");
  const std::string xml = ReadFile(dir_ / "config/sea-scenes.xml").value_or("");
  EXPECT_TRUE(Has(xml, "<screensaver name=\"sea-scenes\" _label=\"Sea &amp; Sky\">")) << xml;
  EXPECT_TRUE(Has(xml, "open \"Sea &amp; Sky Settings\" in the application menu")) << xml;
  const std::string desktop = ReadFile(data_ + "/applications/kvsaver-sea-scenes.desktop").value_or("");
  EXPECT_TRUE(Has(desktop, "Name=Sea & Sky Settings\n")) << desktop;
  EXPECT_TRUE(Has(desktop, "Exec=\"" + program_ + "\" /C\n")) << desktop;

  // The copy's own choices are newer than the original's: kept.
  WriteFile(dir_ / "data dir/kvsaver/xscreensaver/sea-scenes.ini", "[Setting]\nDuration=9\n");
  ASSERT_EQ(Install().code, 0);
  EXPECT_EQ(ReadFile(dir_ / "data dir/kvsaver/xscreensaver/sea-scenes.ini"), "[Setting]\nDuration=9\n");

  const ToolRun removed = Remove();
  ASSERT_EQ(removed.code, 0) << removed.err;
  EXPECT_FALSE(fs::exists(home_ + "/.xscreensaver")) << "made by install, and holding nothing else";
  EXPECT_FALSE(fs::exists(dir_ / "config/sea-scenes.xml"));
  EXPECT_FALSE(fs::exists(data_ + "/kvsaver"));
  EXPECT_FALSE(fs::exists(data_ + "/applications/kvsaver-sea-scenes.desktop"));
}

// The user's file keeps its settings, lines and other modes, is written
// through the user's own link, and gets its selection back.
TEST_F(XscreensaverTest, KeepsTheUsersSettingsAndGivesTheSelectionBack) {
  // The user's file: a comment, a timeout, mode random, two programs (the second disabled by its
  // leading -) and a lock line.
  const std::string original =
      "# mine\ntimeout:\t0:05:00\nmode:\t\trandom\nprograms:\t\t\\\n\t\t\"My Maze\" maze --root \\n\\\n"
      "-\t\tGL: gears --root \\n\nlock:\t\tTrue\n";
  fs::create_directory(dir_ / "dotfiles");
  WriteFile(dir_ / "dotfiles/xscreensaver", original);
  // 0600 must survive the rewrite, checked below through the link.
  fs::permissions(dir_ / "dotfiles/xscreensaver", fs::perms(0600));
  fs::create_symlink(dir_ / "dotfiles/xscreensaver", home_ + "/.xscreensaver");
  ASSERT_EQ(Install().code, 0);
  // A second install must not add a second entry.
  const ToolRun again = Install();
  ASSERT_EQ(again.code, 0) << again.err;
  // My Maze is entry 0 and gears entry 1, so the copy is entry 2.
  EXPECT_TRUE(Has(again.out, "\"select\": 2")) << again.out;
  EXPECT_TRUE(Has(again.err, "sudo install -m 644")) << "the system folder is not writable: " << again.err;
  EXPECT_TRUE(fs::is_symlink(home_ + "/.xscreensaver"));
  EXPECT_EQ(fs::status(dir_ / "dotfiles/xscreensaver").permissions(), fs::perms(0600));
  std::string prefs = Prefs();
  EXPECT_TRUE(prefs.starts_with("# mine\ntimeout:\t0:05:00\nmode:\t\tone\nprograms:")) << prefs;
  EXPECT_TRUE(prefs.ends_with("lock:\t\tTrue\nselected:\t2\n")) << prefs;
  // find and rfind agree only when the copy's path occurs once.
  EXPECT_EQ(prefs.find(program_), prefs.rfind(program_)) << prefs;

  const ToolRun removed = Remove();
  ASSERT_EQ(removed.code, 0) << removed.err;
  prefs = Prefs();
  EXPECT_TRUE(fs::is_symlink(home_ + "/.xscreensaver"));
  EXPECT_FALSE(Has(prefs, program_)) << prefs;
  // Remove gives back mode random as well as dropping the entry.
  EXPECT_TRUE(prefs.starts_with("# mine\ntimeout:\t0:05:00\nmode:\t\trandom\nprograms:")) << prefs;
  EXPECT_TRUE(Has(prefs, "\"My Maze\" maze --root")) << prefs;
  EXPECT_TRUE(prefs.ends_with("lock:\t\tTrue\n")) << prefs;
  EXPECT_FALSE(fs::exists(program_));
  const ToolRun missing = Remove();
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(Has(missing.err, "No screensaver named sea-scenes is installed")) << missing.err;
}

// A product name holding "\n" (backslash, n) and shell characters stays one
// entry that runs only the copy.
TEST_F(XscreensaverTest, AHostileProductNameStaysOneInertEntry) {
  // The C++ escapes put two backslashes before n and before the double quote in project.ini. The
  // expected entry shows each backslash written as / and the double quote as ', so the label stays
  // inside its quotes.
  Pack("Sea\\\\n- touch /tmp/kv-pwned \\\\\"$(id)`id`");
  ASSERT_EQ(Install().code, 0);
  const std::string prefs = Prefs();
  EXPECT_TRUE(Has(prefs, "\"Sea//n- touch /tmp/kv-pwned //'$(id)`id`\"  '" + program_ + "' --root")) << prefs;
  EXPECT_EQ(Remove().code, 0);
  EXPECT_FALSE(fs::exists(home_ + "/.xscreensaver")) << Prefs();
}

// What is in the way is found before anything is written, and said plainly.
TEST_F(XscreensaverTest, WhatIsInTheWayIsToldBeforeAnythingIsWritten) {
  const std::string prefs = home_ + "/.xscreensaver";
  // Snapshot before any case; each case must leave the tree as it found it.
  const std::vector<std::string> before = Files();
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message;
  };
  // Each case puts something other than a writable file at ~/.xscreensaver, paired with the
  // message install must give.
  const Case cases[] = {
      {"folder", [&] { fs::create_directory(prefs); }, "is a folder, not a regular file"},
      {"fifo", [&] { ::mkfifo(prefs.c_str(), 0600); }, "is a FIFO (named pipe), not a regular file"},
      {"loop", [&] { fs::create_symlink(".xscreensaver", prefs); }, "chain of more than 40 links"},
      {"read-only",
       [&] {
         WriteFile(prefs, "mode: random\n");
         fs::permissions(prefs, fs::perms(0444));
       },
       "is read-only, so it was left as it is. Make it writable"},
  };
  for (const Case& c : cases) {
    c.make();
    // Taken after the obstacle is made, so any file install adds shows up.
    const std::vector<std::string> made = Files();
    const ToolRun run = Install();
    EXPECT_EQ(run.code, 1) << c.what;
    EXPECT_TRUE(Has(run.err, c.message)) << c.what << ": " << run.err;
    // Raw library exception texts must not reach the user.
    EXPECT_FALSE(Has(run.err, "basic_filebuf") || Has(run.err, "filesystem error")) << run.err;
    EXPECT_EQ(Files(), made) << c.what;
    // Deletes the empty folder, the FIFO, the link itself or the read-only file (the home folder
    // stays writable) before the next case.
    fs::remove(prefs);
  }
  EXPECT_EQ(Files(), before);
}

// Another mode's description in a writable folder is left alone, and a name
// that was never installed is refused before anything is removed.
TEST_F(XscreensaverTest, OthersDescriptionsAreNeitherOverwrittenNorRemoved) {
  fs::create_directory(dir_ / "config");
  // A description install did not write sits at the name install would use.
  WriteFile(dir_ / "config/sea-scenes.xml", "theirs");
  const ToolRun run = Install();
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile(dir_ / "config/sea-scenes.xml"), "theirs");
  ASSERT_EQ(Remove().code, 0);
  EXPECT_EQ(ReadFile(dir_ / "config/sea-scenes.xml"), "theirs");

  WriteFile(dir_ / "config/other.xml", "theirs");
  // other.xml exists, yet remove refuses it because nothing named other was installed.
  const ToolRun never = Tool("xscreensaver remove other --config-dir " + Quote(dir_ / "config"));
  EXPECT_EQ(never.code, 1);
  EXPECT_TRUE(Has(never.err, "No screensaver named other is installed")) << never.err;
  EXPECT_EQ(ReadFile(dir_ / "config/other.xml"), "theirs");
}

// Without xscreensaver the copy and the desktop entry are still made, and
// the user is told what is missing; ~/.xscreensaver is not touched.
TEST_F(XscreensaverTest, WithoutXscreensaverTheCopyAndTheMenuEntryAreStillMade) {
  // PATH will hold only bin, so no xscreensaver is found. timeout must be there because env looks
  // it up in the PATH it sets.
  fs::create_directory(dir_ / "bin");
  fs::create_symlink("/usr/bin/timeout", dir_ / "bin/timeout");
  fs::create_symlink("/usr/bin/env", dir_ / "bin/env");
  const ToolRun run =
      RunProgram(KvtoolPath(), "xscreensaver install " + Quote(scr_) + " --config-dir " + Quote(dir_ / "config"),
                 dir_.path(), "HOME=" + Quote(home_) + " XDG_DATA_HOME=" + Quote(data_) + " PATH=" + Quote(dir_ / "bin"));
  ASSERT_EQ(run.code, 0) << run.err;
  // The copy is made but not added to any preferences file.
  EXPECT_TRUE(Has(run.out, "\"registered\": false")) << run.out;
  EXPECT_TRUE(Has(run.err, "xscreensaver is not installed")) << run.err;
  EXPECT_TRUE(fs::exists(program_));
  EXPECT_TRUE(fs::exists(data_ + "/applications/kvsaver-sea-scenes.desktop"));
  EXPECT_FALSE(fs::exists(home_ + "/.xscreensaver"));
  ASSERT_EQ(Remove().code, 0);
  EXPECT_FALSE(fs::exists(data_ + "/kvsaver"));
}

TEST_F(XscreensaverTest, RefusesWhatIsNotAScreensaver) {
  WriteFile(dir_ / "notes.txt", "text");
  // Each case is a command line and the stderr fragment it must produce. The built kvsaver runtime
  // is no screensaver, and ../x is no installed name.
  const std::pair<std::string, std::string> cases[] = {
      {"xscreensaver install " + Quote(dir_ / "none.scr"), "none.scr does not exist"},
      {"xscreensaver install " + Quote(dir_ / "notes.txt"), "notes.txt is not a screensaver"},
      {"xscreensaver install " + Quote(BuildDir() + "/app/kvsaver"), "kvsaver is not a screensaver"},
      {"xscreensaver remove ../x", "'../x' is not the name of an installed screensaver"},
  };
  for (const auto& [args, message] : cases) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.code, 1) << args;
    EXPECT_TRUE(Has(run.err, message)) << args << "\n" << run.err;
  }
  // None of the refusals created the preferences file.
  EXPECT_FALSE(fs::exists(home_ + "/.xscreensaver"));
}

}  // namespace
}  // namespace kv::testing
