/*
 * Tests the preferences file beside the screensaver program. It covers how its path is derived,
 * when preferences apply (a .scr program or a "/c" argument), how values fall back from the file
 * to the project, and how writes keep unrelated keys. It also covers failures, which are shown
 * through a message box, and refusing other users' links, FIFOs, devices and read-only targets.
 * Finally it checks how ApplyPreferencesToProject narrows the file list and copies settings. The
 * fixture installs a RecordingBox as the message sink for each test's lifetime, so the tests can
 * count the messages shown.
 */
#include "project/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "base/ini_file.h"
#include "base/message_box.h"
#include "tests/base/recording_box.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using testing::RecordingBox;

class PreferencesTest : public ::testing::Test {
 protected:
  // The program file must exist, because PreferencesPath returns "" for a missing program; the box
  // is installed before any call can report a failure.
  PreferencesTest() {
    WriteFile(program_, "program");
    SetMessages(&box_);
  }
  ~PreferencesTest() override { SetMessages(nullptr); }

  // PreferencesPath returns canonical paths, so expected names are built on the resolved temp
  // folder.
  std::string Canonical(const std::string& name) const {
    return std::filesystem::canonical(dir_.path()).string() + "/" + name;
  }
  void Prefs(const std::string& text) { WriteFile(dir_ / "My.Saver.ini", text); }
  std::string PrefsText() const { return ReadFile(dir_ / "My.Saver.ini").value_or("<missing>"); }

  // A project of five files, all flagged for play.
  static TKVCProject FiveFiles() {
    TKVCProject p;
    p.FileList.Names = {"a", "b", "c", "d", "e"};
    p.FileList.Flags.assign(5, "TRUE");
    return p;
  }
  static std::vector<std::string> Flags(const std::string& pattern) {
    std::vector<std::string> flags;
    for (char c : pattern) flags.push_back(c == 'T' ? "TRUE" : "FALSE");
    return flags;
  }

  TempDir dir_;
  std::string program_ = dir_ / "My.Saver.scr";
  ProgramStart start_{program_, ""};
  RecordingBox box_;
};

// The expected names are "x.SCR" giving "x.ini", "a.b." giving "a.ini", no extension giving an
// added ".ini", and a dot in a folder name left untouched.
TEST_F(PreferencesTest, PathBesideTheProgram) {
  for (const char* name : {"saver", "a.b.", "x.SCR"}) WriteFile(dir_ / name, "p");
  std::filesystem::create_directory(dir_ / "dot.dir");
  WriteFile(dir_ / "dot.dir/saver", "p");
  EXPECT_EQ(PreferencesPath(program_), Canonical("My.Saver.ini"));
  EXPECT_EQ(PreferencesPath(dir_ / "x.SCR"), Canonical("x.ini"));
  EXPECT_EQ(PreferencesPath(dir_ / "saver"), Canonical("saver.ini"));
  EXPECT_EQ(PreferencesPath(dir_ / "a.b."), Canonical("a.ini"));
  EXPECT_EQ(PreferencesPath(dir_ / "dot.dir/saver"), Canonical("dot.dir/saver.ini"));
  EXPECT_EQ(PreferencesPath(dir_ / "missing.scr"), "");
}

// ".scr" matches in any case and the arguments do not matter. Otherwise only "/c" in either case
// applies. "/c:1234" does not, and neither does a file called "scr" with no dot.
TEST(PreferencesApply, ScrExtensionOrSlashC) {
  EXPECT_TRUE(PreferencesApply("/x/Sea Scenes.SCR", ""));
  EXPECT_TRUE(PreferencesApply("/x/a.scr", "/S"));
  EXPECT_TRUE(PreferencesApply("/x/saver.exe", "/c"));
  EXPECT_FALSE(PreferencesApply("/x/saver.exe", ""));
  EXPECT_FALSE(PreferencesApply("/x/saver.exe", "/c:1234"));
  EXPECT_FALSE(PreferencesApply("/x/scr", "/S"));
}

// Without a file the values come from the project. ImageSize is 1 for Stretch alone, 2 with
// Proportional and 0 without Stretch. Speed 160 maps to index 13. A file value overrides the
// project's, and "Sound=5" counts as true. "Duration=x" keeps the project's 45. Copying back maps
// Speed index 2 to 30 and ImageSize 1 to Stretch only.
TEST_F(PreferencesTest, ReadDefaultsFromTheProjectThenTheFile) {
  TKVCProject p;
  p.Setting.Speed = 160;
  p.Setting.Duration = 45;
  auto read = ReadPreferences(p, start_);
  EXPECT_TRUE(read.apply);
  EXPECT_EQ(read.values.ImageSize, 1);
  EXPECT_EQ(read.values.Speed, 13);
  EXPECT_EQ(read.values.Duration, 45);
  p.Setting.Proportional = true;
  EXPECT_EQ(ReadPreferences(p, start_).values.ImageSize, 2);
  p.Setting.Stretch = false;
  EXPECT_EQ(ReadPreferences(p, start_).values.ImageSize, 0);

  Prefs("[Setting]\nImageSize=1\nSpeed=2\nSound=5\nDuration=x\nDirectXQuality=0\n");
  read = ReadPreferences(p, start_);
  EXPECT_EQ(read.values.ImageSize, 1);
  EXPECT_EQ(read.values.Speed, 2);
  EXPECT_TRUE(read.values.Sound);
  EXPECT_EQ(read.values.Duration, 45);
  EXPECT_EQ(read.values.DirectXQuality, 0);

  CopyPreferencesToProject(read.values, p);
  EXPECT_EQ(p.Setting.Speed, 30);
  EXPECT_TRUE(p.Setting.Stretch);
  EXPECT_FALSE(p.Setting.Proportional);

  // Not applying: the project's values, the file untouched.
  WriteFile(dir_ / "saver.exe", "p");
  // A .exe started without "/c" does not apply the file: reads give the project's values, and
  // writes report success but leave the file untouched.
  const ProgramStart exe{dir_ / "saver.exe", ""};
  WriteFile(dir_ / "saver.ini", "[Setting]\nDuration=99\n");
  read = ReadPreferences(p, exe);
  EXPECT_FALSE(read.apply);
  EXPECT_EQ(read.values.Duration, 45);
  EXPECT_TRUE(WritePreferences(read.values, exe));
  EXPECT_TRUE(WriteSelectedIndex(4, exe));
  EXPECT_EQ(ReadFile(dir_ / "saver.ini"), "[Setting]\nDuration=99\n");
  EXPECT_EQ(ReadPreferences(p, ProgramStart{dir_ / "saver.exe", "/C"}).values.Duration, 99);
}

// New keys are appended to [Setting] in a fixed order after the existing Index and Extra keys,
// ahead of [Files]. Speed=10 is the UserPreferences default. The unchecked pictures are the keys
// of [Files], read back in written order; writing an empty list clears them. No message is shown,
// and no file is named from the first dot.
TEST_F(PreferencesTest, WritesKeepOtherKeysAndUseTheOneFile) {
  Prefs("[Setting]\nIndex=3\nExtra=keep\n[Files]\n1=\n");
  UserPreferences v;
  v.ImageSize = 2;
  v.Sound = false;
  v.Duration = 15;
  ASSERT_TRUE(WritePreferences(v, start_));
  EXPECT_EQ(PrefsText(),
            "[Setting]\nIndex=3\nExtra=keep\nImageSize=2\nImageMode=0\nSpeed=10\nSound=0\nMusic=1\n"
            "Transition=1\nDuration=15\nDirectX=1\nDirectXQuality=1\n[Files]\n1=\n");
  EXPECT_EQ(ReadSelectedIndex(start_), 3);
  ASSERT_TRUE(WriteSelectedIndex(4, start_));
  EXPECT_EQ(ReadSelectedIndex(start_), 4);

  EXPECT_EQ(ReadUncheckedPictures(start_), std::vector<std::string>{"1"});
  ASSERT_TRUE(WriteUncheckedPictures({7, 2}, start_));
  EXPECT_EQ(ReadUncheckedPictures(start_), (std::vector<std::string>{"7", "2"}));
  ASSERT_TRUE(WriteUncheckedPictures({}, start_));
  EXPECT_TRUE(ReadUncheckedPictures(start_).empty());
  EXPECT_TRUE(box_.texts.empty());
  EXPECT_FALSE(testing::Exists(dir_ / "My.ini"));
}

// Each of the two failed writes shows one message: the path, a CRLF, then the reason. The folder
// stays and no temporary file is left.
TEST_F(PreferencesTest, FailedWriteIsReportedAndLeavesNothingHalfWritten) {
  std::filesystem::create_directory(dir_ / "My.Saver.ini");  // cannot be replaced by a file
  EXPECT_FALSE(WritePreferences(UserPreferences{}, start_));
  EXPECT_FALSE(WriteSelectedIndex(1, start_));
  ASSERT_EQ(box_.texts.size(), 2u);
  EXPECT_EQ(box_.texts[0], "Unable to write to " + Canonical("My.Saver.ini") + "\r\n" +
                              Canonical("My.Saver.ini") + " is a folder, not a regular file.");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "My.Saver.ini"));
  EXPECT_EQ(testing::Listing(dir_.path()), (std::vector<std::string>{"My.Saver.ini", "My.Saver.scr"}));
}

// Run with the screensaver in a folder like /tmp (sticky, everybody may
// write): a neighbour's link at the preferences file is neither read (by the
// window or the show) nor written through; the private file it points at
// stays as it was and no copy of it appears.
TEST_F(PreferencesTest, ALinkPlantedByAnotherUserIsNeitherReadNorWrittenThrough) {
  // Handing the link to uid 65534 needs lchown on a link the test does not own, which takes root.
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's link needs root";
  const std::string private_text = "[Setting]\nDuration=77\nImageMode=3\nIndex=1\nsecret=1\n";
  WriteFile(dir_ / "private", private_text);
  const std::string shared = dir_ / "shared";
  std::filesystem::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  const std::string program = shared + "/Sea.scr";
  WriteFile(program, "program");
  const std::string link = shared + "/Sea.ini";
  std::filesystem::create_symlink(dir_ / "private", link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  const ProgramStart start{program, "/C"};

  TKVCProject p = FiveFiles();
  p.Setting.Duration = 20;
  // Reads fall back to the project, yet the reason is shown only once across all three reads.
  EXPECT_EQ(ReadPreferences(p, start).values.Duration, 20);
  EXPECT_FALSE(SelectedIndexStored(start));
  EXPECT_TRUE(ReadUncheckedPictures(start).empty());
  ASSERT_EQ(box_.texts.size(), 1u) << "the reason is shown once";
  EXPECT_NE(box_.texts[0].find("Sea.ini is a link made by another user; it is not followed."), std::string::npos)
      << box_.texts[0];

  ::testing::internal::CaptureStderr();
  // ApplyPreferencesToProject reports on stderr rather than through the box, and the flags stay as
  // built.
  ApplyPreferencesToProject(p, program);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(p.Setting.Duration, 20);
  EXPECT_EQ(p.FileList.Flags, Flags("TTTTT"));
  EXPECT_NE(err.find("is a link made by another user"), std::string::npos) << err;

  EXPECT_FALSE(WritePreferences(UserPreferences{}, start));
  EXPECT_FALSE(WriteSelectedIndex(2, start));
  EXPECT_FALSE(WriteUncheckedPictures({1}, start));
  // The last message begins with the write-failure text, while the private target, the link and
  // the folder's contents are all unchanged.
  EXPECT_EQ(box_.texts.back().rfind("Unable to write to ", 0), 0u) << box_.texts.back();
  EXPECT_EQ(ReadFile(dir_ / "private"), private_text);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::Listing(shared + "/"), (std::vector<std::string>{"Sea.ini", "Sea.scr"}));
}

// FIFOs at the file or at its former temporary name, and the user's own link
// to /dev/zero, neither block nor get read; the FIFO is left in place.
TEST_F(PreferencesTest, FifosAndDevicesAreRefusedWithoutWaiting) {
  // The whole test must finish within 3 seconds, which shows that no read or write waited on a
  // FIFO.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(::mkfifo((dir_ / "My.Saver.ini").c_str(), 0600), 0);
  TKVCProject p = FiveFiles();
  p.Setting.Duration = 20;
  EXPECT_EQ(ReadPreferences(p, start_).values.Duration, 20);
  ApplyPreferencesToProject(p, program_);
  EXPECT_FALSE(WriteSelectedIndex(1, start_));
  EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "My.Saver.ini"));
  ASSERT_GE(box_.texts.size(), 2u);
  EXPECT_NE(box_.texts[0].find("My.Saver.ini is a FIFO (named pipe), not a regular file."), std::string::npos)
      << box_.texts[0];

  std::filesystem::remove(dir_ / "My.Saver.ini");
  // The link belongs to the user, so it is followed, but its target is a device and is refused.
  std::filesystem::create_symlink("/dev/zero", dir_ / "My.Saver.ini");
  ApplyPreferencesToProject(p, program_);
  EXPECT_FALSE(WritePreferences(UserPreferences{}, start_));
  EXPECT_NE(box_.texts.back().find("is a device, not a regular file"), std::string::npos) << box_.texts.back();

  std::filesystem::remove(dir_ / "My.Saver.ini");
  Prefs("[Setting]\nIndex=1\n");
  // A FIFO at "My.Saver.ini.tmp~" does not stop the write from replacing the real file.
  ASSERT_EQ(::mkfifo((dir_ / "My.Saver.ini.tmp~").c_str(), 0600), 0);
  EXPECT_TRUE(WriteSelectedIndex(3, start_));
  EXPECT_EQ(PrefsText(), "[Setting]\nIndex=3\n");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

// A dotfile manager's link of the user's own is read and written through to
// its target; a read-only file is left as it is and the user told.
TEST_F(PreferencesTest, TheUsersOwnLinkIsWrittenThroughAndAReadOnlyFileRespected) {
  // A relative link owned by the user is followed for reads and writes; the write lands in the
  // target and the link stays a link.
  std::filesystem::create_directory(dir_ / "dotfiles");
  WriteFile(dir_ / "dotfiles/My.Saver.ini", "[Setting]\nIndex=2\n");
  std::filesystem::create_symlink("dotfiles/My.Saver.ini", dir_ / "My.Saver.ini");
  EXPECT_EQ(ReadSelectedIndex(start_), 2);
  ASSERT_TRUE(WriteSelectedIndex(4, start_));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "My.Saver.ini"));
  EXPECT_EQ(ReadFile(dir_ / "dotfiles/My.Saver.ini"), "[Setting]\nIndex=4\n");

  ::chmod((dir_ / "dotfiles/My.Saver.ini").c_str(), 0444);
  EXPECT_EQ(ReadSelectedIndex(start_), 4);
  // The read-only target is refused with a single message and its content left as it was.
  EXPECT_FALSE(WriteSelectedIndex(1, start_));
  EXPECT_EQ(ReadFile(dir_ / "dotfiles/My.Saver.ini"), "[Setting]\nIndex=4\n");
  ASSERT_EQ(box_.texts.size(), 1u);
  EXPECT_NE(box_.texts[0].find("My.Saver.ini is read-only; it was left unchanged."), std::string::npos)
      << box_.texts[0];
}

TEST_F(PreferencesTest, ApplyToTheShowNarrowsFlags) {
  struct Case {
    const char* text;
    const char* flags_before;
    const char* flags_after;
  };
  // With ImageMode=3, only the file at Index keeps its flag, and an out-of-range Index such as 99
  // or -1 falls back to the first file. When Index points at a file already FALSE, the flags stay
  // as they were. With ImageMode=2, each numeric key in [Files] clears that zero-based entry, and
  // "x", 42 and -1 are ignored. Modes 0 and 1 ignore [Files].
  const std::vector<Case> cases = {
      {"[Setting]\nImageMode=3\nIndex=2\n", "TTTTT", "FFTFF"},
      {"[Setting]\nImageMode=3\nIndex=99\n", "TTTTT", "TFFFF"},
      {"[Setting]\nImageMode=3\nIndex=-1\n", "TTTTT", "TFFFF"},
      {"[Setting]\nImageMode=3\nIndex=1\n", "TFTTT", "TFTTT"},
      {"[Setting]\nImageMode=2\n[Files]\n0=\nx=\n42=\n", "TTTTT", "FTTTT"},
      {"[Setting]\nImageMode=2\n[Files]\n4=\n1=\n-1=\n", "TTTTT", "TFTTF"},
      {"[Setting]\nImageMode=0\n[Files]\n0=\n", "TTTTT", "TTTTT"},
      {"[Setting]\nImageMode=1\n[Files]\n0=\n", "TTTTT", "TTTTT"},
  };
  for (const auto& c : cases) {
    Prefs(c.text);
    TKVCProject p = FiveFiles();
    p.FileList.Flags = Flags(c.flags_before);
    ApplyPreferencesToProject(p, program_);
    EXPECT_EQ(p.FileList.Flags, Flags(c.flags_after)) << c.text;
    // Applying never rewrites the preferences file.
    EXPECT_EQ(PrefsText(), c.text);
  }
  TKVCProject empty;
  Prefs("[Setting]\nImageMode=3\n");
  ApplyPreferencesToProject(empty, program_);
  EXPECT_TRUE(empty.FileList.Flags.empty());
}

TEST_F(PreferencesTest, ApplyToTheShowCopiesSettings) {
  TKVCProject p = FiveFiles();
  p.Setting.DirectX = false;
  p.Setting.DirectXQuality = 2;
  p.Setting.Proportional = true;
  ApplyPreferencesToProject(p, program_);  // no file: nothing changes
  EXPECT_FALSE(p.Setting.DirectX);

  // ImageSize=-1 leaves Stretch and Proportional as they were, and Speed=-1 is ignored, keeping
  // 100.
  Prefs("[Setting]\nImageSize=-1\nSpeed=-1\nSound=5\nMusic=0\nDuration=12\n");
  ApplyPreferencesToProject(p, program_);
  EXPECT_TRUE(p.Setting.Stretch);
  EXPECT_TRUE(p.Setting.Proportional);
  EXPECT_EQ(p.Setting.Speed, 100);
  EXPECT_TRUE(p.Setting.Sound);
  EXPECT_FALSE(p.Setting.Music);
  EXPECT_EQ(p.Setting.Duration, 12);
  EXPECT_TRUE(p.Setting.DirectX);  // the show's own defaults when the keys are missing
  EXPECT_EQ(p.Setting.DirectXQuality, 1);

  // Speed index 20 maps to 500 and ImageSize=0 clears both Stretch and Proportional.
  Prefs("[Setting]\nImageSize=0\nSpeed=20\nImageMode=2\nTransition=0\nDirectX=0\nDirectXQuality=2\n");
  ApplyPreferencesToProject(p, program_);
  EXPECT_FALSE(p.Setting.Stretch);
  EXPECT_FALSE(p.Setting.Proportional);
  EXPECT_EQ(p.Setting.Speed, 500);
  EXPECT_EQ(p.Setting.ShowImageMode, 2);
  EXPECT_FALSE(p.Setting.Transition);
  EXPECT_FALSE(p.Setting.DirectX);
  EXPECT_EQ(p.Setting.DirectXQuality, 2);

  Prefs("[Setting]\nImageSize=2\nSpeed=21\n");
  ApplyPreferencesToProject(p, program_);
  EXPECT_TRUE(p.Setting.Stretch && p.Setting.Proportional);
  EXPECT_EQ(p.Setting.Speed, 500);  // out-of-range index ignored
}

// The user's Monitors choice overrides the project's; without the key the
// project's stays, and the settings dialog's write keeps the key.
TEST_F(PreferencesTest, MonitorsFromTheFileOverrideTheProject) {
  TKVCProject p = FiveFiles();
  p.Setting.Monitors = 2;
  Prefs("[Setting]\nDuration=12\n");
  ApplyPreferencesToProject(p, program_);
  EXPECT_EQ(p.Setting.Monitors, 2);

  Prefs("[Setting]\nMonitors=1\nDuration=12\n");
  // This write keeps the Monitors=1 key, so the later apply still finds it and overrides the
  // project's 2.
  ASSERT_TRUE(WritePreferences(ReadPreferences(p, start_).values, start_));
  ApplyPreferencesToProject(p, program_);
  EXPECT_EQ(p.Setting.Monitors, 1);
}

}  // namespace
}  // namespace kv
