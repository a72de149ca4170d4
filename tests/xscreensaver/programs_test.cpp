// Entries of xscreensaver's programs list: what install writes reads back as
// exactly one entry, runs exactly the copy through /bin/sh, and goes again.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "tests/package/pack_fixture.h"
#include "xscreensaver/preferences_edit.h"
#include "xscreensaver/programs_list.h"
#include "xscreensaver/resource_file.h"

// Passed to posix_spawn so the spawned shell inherits this test's environment.
extern char** environ;

namespace kv::xss {
namespace {

namespace fs = std::filesystem;

// Parses the text and splits the "programs" value into entries. A file with no programs resource
// gives an empty list rather than an error.
std::vector<ProgramEntry> Programs(const std::string& prefs) {
  const ResourceFile file = ReadResourceFile(prefs);
  const Resource* programs = FindResource(file, "programs");
  return programs ? SplitProgramEntries(programs->value) : std::vector<ProgramEntry>{};
}

std::string Value(const std::string& prefs, const char* key) {
  const Resource* r = FindResource(ReadResourceFile(prefs), key);
  return r ? r->value : "<none>";
}

TEST(ProgramEntry, ReadsFlagVisualLabelAndCommand) {
  // A leading "-" disables the entry and "GL:" is read as the visual. The quoted label keeps its
  // double space. Runs of blanks in the command, tab included, collapse to single spaces, and the
  // trailing blank is dropped.
  const ProgramEntry e = ParseProgramEntry("-  GL:  \"My  Maze\"   maze   --root\t-fps ");
  EXPECT_FALSE(e.enabled);
  EXPECT_EQ(e.visual, "GL");
  EXPECT_EQ(e.label, "My  Maze");
  EXPECT_EQ(e.command, "maze --root -fps");
  // Per this expectation, a single-dash "-root" is read back as "--root".
  EXPECT_EQ(ParseProgramEntry("xmatrix -root").command, "xmatrix --root");
  // Blanks inside single quotes survive the collapsing; only those outside shrink or are trimmed.
  EXPECT_EQ(ParseProgramEntry("sh -c 'a   b'  ").command, "sh -c 'a   b'");
  EXPECT_FALSE(ParseProgramEntry("maze").label.has_value());
}

// Runs `command` as xscreensaver 6 does: through /bin/sh -c when it holds a
// shell character, after putting "exec " behind the leading words with "=".
int RunAsXscreensaver(const std::string& command) {
  std::string shell_command = command;
  // A command with none of these characters would not go through /bin/sh. Returning -1 makes such
  // a command fail the tests, which expect 0.
  if (command.find_first_of("*?$&!<>[];`'\\\"=") == std::string::npos) return -1;
  // after_vars ends up at the first word after the leading NAME=value words. For "A=1 B=2 cmd x"
  // it becomes 4 after "A=1", then 8 after "B=2", and the loop stops at "cmd", giving "A=1 B=2
  // exec cmd x".
  size_t after_vars = 0;
  bool got_eq = false;
  for (size_t s = 0; s < command.size(); ++s) {
    if (command[s] == '=') {
      got_eq = true;
    } else if (command[s] == ' ') {
      if (!got_eq) break;
      while (s < command.size() && (command[s] == ' ' || command[s] == '\t')) ++s;
      after_vars = s;
      got_eq = false;
    }
  }
  shell_command = command.substr(0, after_vars) + "exec " + command.substr(after_vars);
  const char* argv[] = {"/bin/sh", "-c", shell_command.c_str(), nullptr};
  pid_t pid = 0;
  // If the spawn fails, -1 is returned so the test's expectation of exit code 0 fails.
  if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A shell killed by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Hostile product names and install folders: every entry install writes
// reads back as one entry with the safe label, and the shell runs exactly
// the program at the path with "--root" and nothing else.
TEST(Programs, HostileNamesAndPathsStayInert) {
  // testing::TempDir supplies the folder for the scripts, their argument log and the witness file.
  testing::TempDir dir;
  const std::string witness = dir / "ran";
  // The names cover escape-looking backslashes, a real line break followed by an entry-like "-",
  // quotes, control characters with substitutions, 300 bytes followed by a two-byte character, and
  // blanks only.
  const std::string names[] = {
      "Sea\\n\"x\" touch " + witness,
      "Sea\n- touch " + witness,
      "a\"b\\\\c\td\r$(touch " + witness + ")`touch " + witness + "`;|&",
      std::string(300, 'W') + "\xC3\xA9",
      "   ",
  };
  // The folders cover spaces, single quotes, "=" that could pass for a variable assignment,
  // substitutions, globs, a trailing backslash, a tab and "#".
  const std::string folders[] = {
      "plain",
      "with space/and 'quote'",
      "a=b c",
      "x=y",
      "$(touch " + witness + ") `id` ;|&<>*?[a]\\n\\",
      "tab\there #hash !bang",
  };
  // The starting file holds two entries: "My Maze" (enabled) and a disabled GL gears entry. Around
  // them are timeout and lock, which must survive untouched.
  const std::string original =
      "timeout:\t0:10:00\nprograms:\t\\\n\t\"My Maze\"  maze --root \\n\\\n-\tGL: gears --root\nlock:\tTrue\n";
  for (const auto& name : names) {
    for (const auto& folder : folders) {
      fs::create_directories(dir / folder);
      const std::string program = (dir / folder) + "/demo.scr";
      {
        std::ofstream script(program);
        script << "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '" << (dir / "args") << "'\n";
      }
      ::chmod(program.c_str(), 0755);
      const std::string label = SafeLabel(name);
      const std::string command = HackCommand(program);
      const AddedProgram added = AddProgram(original, label, command, true);
      const auto entries = Programs(added.text);
      // Expects exactly three entries: the two originals plus the new one. Any break-out from the
      // label or command would change this count.
      ASSERT_EQ(entries.size(), 3u) << added.text;
      EXPECT_EQ(entries[0].label, "My Maze");
      EXPECT_EQ(entries[1].command, "gears --root");
      EXPECT_EQ(entries[2].label, label);
      EXPECT_EQ(entries[2].command, command);
      EXPECT_EQ(added.index, 2u);
      // Adding with select=true switches mode to one and points selected at the new entry's index,
      // 2.
      EXPECT_EQ(Value(added.text, "mode"), "one");
      EXPECT_EQ(Value(added.text, "selected"), "2");
      EXPECT_EQ(Value(added.text, "lock"), "True");

      // Deleting args first keeps the previous iteration's output from satisfying the check below.
      fs::remove(dir / "args");
      EXPECT_EQ(RunAsXscreensaver(entries[2].command), 0) << command;
      EXPECT_EQ(testing::ReadFile(dir / "args").value_or(""), program + "|--root|") << command;
      EXPECT_FALSE(fs::exists(witness)) << command;

      // The original file had no mode or selected, so undoing with added.previous deletes both
      // instead of leaving the added values.
      const RemovedProgram removed = RemoveProgram(added.text, command, added.previous);
      EXPECT_EQ(removed.removed, 1u);
      EXPECT_EQ(Programs(removed.text).size(), 2u);
      EXPECT_EQ(Value(removed.text, "mode"), "<none>");
      EXPECT_EQ(Value(removed.text, "selected"), "<none>");
    }
  }
  // Per this expectation, SafeLabel turns a backslash into "/" and a double quote into "'", and
  // keeps the rest.
  EXPECT_EQ(SafeLabel(names[0]), "Sea/n'x' touch " + witness);
  // The 300 "W"s plus the two-byte character come back trimmed to 100 bytes.
  EXPECT_EQ(SafeLabel(names[3]).size(), 100u);
  EXPECT_EQ(SafeLabel("   "), "");
}

TEST(Programs, APathWithALineBreakIsRefused) {
  // A line break in the path would split the programs entry, so HackCommand throws Error instead.
  EXPECT_THROW(HackCommand("/home/a\nb/demo.scr"), Error);
}

TEST(Programs, RemovingTakesOnlyOursAndGivesTheSelectionBack) {
  const std::string command = HackCommand("/d/demo.scr");
  // The user's file has a comment, a random mode with selection 1, and three entries a, b and c.
  const std::string before = "# mine\nmode:\t\trandom\nselected:\t1\nprograms: a \\n b \\n c\nlock: True\n";
  const AddedProgram added = AddProgram(before, "Demo", command, true);
  // previous keeps the whole original lines, tabs and newline included, so removal can put them
  // back byte for byte.
  EXPECT_EQ(added.previous.mode, "mode:\t\trandom\n");
  EXPECT_EQ(added.previous.selected, "selected:\t1\n");
  // The new entry follows a, b and c, so selected becomes 3. Mode and selected are rewritten in
  // place below the comment.
  EXPECT_TRUE(added.text.starts_with("# mine\nmode:\t\tone\nselected:\t3\nprograms:")) << added.text;
  EXPECT_TRUE(added.text.ends_with("lock: True\n")) << added.text;

  // The settings dialog ticked "Show frame rate": the entry still goes.
  std::string with_fps = added.text;
  // Inserts "  -fps" after "--root". Removal must still match the entry although its command no
  // longer equals `command` exactly.
  with_fps.replace(with_fps.find("--root"), 6, "--root  -fps");
  const RemovedProgram removed = RemoveProgram(with_fps, command, added.previous);
  EXPECT_EQ(removed.removed, 1u);
  EXPECT_EQ(Value(removed.text, "mode"), "random");
  EXPECT_EQ(Value(removed.text, "selected"), "1");
  EXPECT_EQ(Programs(removed.text).size(), 3u);

  // Another selection made since stays; one behind ours moves with its entry.
  const std::string ours_first = AddProgram("programs: a\n", "Demo", command, false).text + "";
  std::string moved = AddProgram(ours_first, "Other", HackCommand("/d/other.scr"), true).text;
  // ours is entry 1 of a, ours, other; "other" (2) is selected.
  const RemovedProgram kept = RemoveProgram(moved, command, {std::string("mode: random\n"), std::nullopt});
  EXPECT_EQ(Value(kept.text, "mode"), "one");
  EXPECT_EQ(Value(kept.text, "selected"), "1");

  // The file holds no entry matching the command, so nothing is removed.
  EXPECT_EQ(RemoveProgram(before, command, {}).removed, 0u);
  // A file without a programs list (xscreensaver's own list then) is given
  // back as it was.
  const std::string own = "timeout:\t0:30:00\nselected: 4\nlock: False\n";
  const AddedProgram first = AddProgram(own, "Demo", command, true);
  // Adding to a file with no programs list and then removing must reproduce the file byte for
  // byte.
  EXPECT_EQ(RemoveProgram(first.text, command, first.previous).text, own);
  // The 13-character string puts a NUL right after "programs: a\n", and AddProgram rejects it with
  // Error.
  EXPECT_THROW(AddProgram(std::string("programs: a\n\0", 13), "Demo", command, true), Error);
}

TEST(Programs, LongEntriesAreContinuedOverShortLines) {
  // The 3000-character folder makes the command far longer than any single line may be.
  const std::string program = "/" + std::string(3000, 'd') + "/demo.scr";
  const std::string text = AddProgram("", "Demo", HackCommand(program), false).text;
  // Each physical line stays under 300 characters, so the entry has to be split over continuation
  // lines.
  for (const auto& line : ReadResourceFile(text).lines) EXPECT_LT(line.size(), 300u);
  ASSERT_EQ(Programs(text).size(), 1u);
  // Despite the splitting, the entry reads back as the one unchanged command.
  EXPECT_EQ(Programs(text)[0].command, HackCommand(program));
}

}  // namespace
}  // namespace kv::xss
