/*
 * Tests how a project's three INI parts (file list, settings and UI) are read, first from plain
 * text and then from a packed container, and how an embedded payload is unpacked into a workspace.
 * The parsing tests pass IniFile::FromText into ReadFromIni. The pack tests build containers with
 * the pack fixture, whose records come in the order file list, settings, UI. Each pack test points
 * XDG_RUNTIME_DIR at a private "run" folder and lists it afterwards, to show which temporary files
 * were left behind, reclaimed or kept.
 */
#include "project/kvc_project.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "base/error.h"
#include "base/ini_file.h"
#include "project/common_folder.h"
#include "project/playlist.h"
#include "project/unpack_payload.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::Listing;
using testing::ScopedEnv;
using testing::TempDir;

// Reads into a fresh TKVCSetting, so any key missing from the text keeps its constructor default.
TKVCSetting ReadSetting(const std::string& text) {
  TKVCSetting s;
  s.ReadFromIni(IniFile::FromText(text));
  return s;
}

TEST(TKVCSetting, DefaultsAndEveryKey) {
  const TKVCSetting d;
  EXPECT_TRUE(d.ProductName.empty());
  EXPECT_TRUE(d.Stretch && !d.Proportional && d.Sound && d.Music && d.Random && d.Transition && d.DirectX);
  EXPECT_EQ(d.Duration, 30);
  EXPECT_EQ(d.TransitionTime, 2000);
  EXPECT_EQ(d.Speed, 100);
  EXPECT_EQ(d.ShowImageMode, 0);
  EXPECT_EQ(d.DirectXQuality, 1);
  EXPECT_EQ(d.Monitors, 0);
  EXPECT_EQ(d.MusicMode, 0);
  // These three checks give 169 comma-separated entries that run from 1 to 169; only the two ends
  // are compared, not every value.
  EXPECT_EQ(d.TransitionEffects.substr(0, 8), "1,2,3,4,");
  EXPECT_EQ(d.TransitionEffects.substr(d.TransitionEffects.size() - 8), ",168,169");
  EXPECT_EQ(std::count(d.TransitionEffects.begin(), d.TransitionEffects.end(), ','), 168);

  // The sections are written "[DEFAULT]" here and "[Default]" elsewhere, and the key is
  // "publisher" in lower case, yet both are read. "Proportional=7" shows that a nonzero number
  // other than 1 counts as true.
  const TKVCSetting s = ReadSetting(
      "[General]\nProductName=Sea Scenes\npublisher=Wave Co\nWebsite=http://w.example\n"
      "[DEFAULT]\nStretch=0\nProportional=7\nSound=1\nRandom=0\nDuration=12\nTransition=0\n"
      "TransitionTime=900\nTransitionEffects=3,5\nSpeed=160\nShowImageMode=3\nDirectX=0\nDirectXQuality=2\n"
      "Monitors=2\n[Advance]\nMusicFile=a.mid;b.mp3\nMusicMode=1\nPreviewFile=pics\\p.jpg\n");
  EXPECT_EQ(s.ProductName, "Sea Scenes");
  EXPECT_EQ(s.Publisher, "Wave Co");
  EXPECT_EQ(s.Website, "http://w.example");
  EXPECT_FALSE(s.Stretch);
  EXPECT_TRUE(s.Proportional);
  EXPECT_FALSE(s.Random);
  EXPECT_EQ(s.Duration, 12);
  EXPECT_FALSE(s.Transition);
  EXPECT_EQ(s.TransitionTime, 900);
  EXPECT_EQ(s.TransitionEffects, "3,5");
  EXPECT_EQ(s.Speed, 160);
  EXPECT_EQ(s.ShowImageMode, 3);
  EXPECT_FALSE(s.DirectX);
  EXPECT_EQ(s.DirectXQuality, 2);
  EXPECT_EQ(s.Monitors, 2);
  EXPECT_EQ(s.MusicFile, "a.mid;b.mp3");
  EXPECT_EQ(s.MusicMode, 1);
  EXPECT_EQ(s.PreviewFile, "pics\\p.jpg");
}

// "Sound=0" clears Music as well. "Music=0" on its own leaves Music true. Values that are not
// numbers ("abc", "yes") keep their defaults, but an empty TransitionEffects is taken as it
// stands.
TEST(TKVCSetting, SoundAlsoSetsMusicAndBadValuesKeepDefaults) {
  const TKVCSetting off = ReadSetting("[Default]\nSound=0\n");
  EXPECT_FALSE(off.Sound);
  EXPECT_FALSE(off.Music);
  EXPECT_EQ(off.Duration, 30);
  EXPECT_TRUE(off.Stretch);

  const TKVCSetting none = ReadSetting("[Default]\nMusic=0\n");
  EXPECT_TRUE(none.Sound);
  EXPECT_TRUE(none.Music);

  const TKVCSetting bad = ReadSetting("[Default]\nDuration=abc\nStretch=yes\nTransitionEffects=\n");
  EXPECT_EQ(bad.Duration, 30);
  EXPECT_TRUE(bad.Stretch);
  EXPECT_EQ(bad.TransitionEffects, "");
}

// The preset "stale" entry is replaced, not appended to. Only [FileList] keys are taken, in file
// order. The values 1 and -3 become "TRUE"; 0 and the non-number "x" become "FALSE".
TEST(TKVCFileList, KeysInFileOrderWithExactFlags) {
  TKVCFileList list;
  list.Names = {"stale"};
  list.ReadFromIni(IniFile::FromText("[General]\nx=1\n[FileList]\nb.KVP=1\na.KVP=0\nc.jpg=x\nd.gif=-3\n"));
  EXPECT_EQ(list.Names, (std::vector<std::string>{"b.KVP", "a.KVP", "c.jpg", "d.gif"}));
  EXPECT_EQ(list.Flags, (std::vector<std::string>{"TRUE", "FALSE", "FALSE", "TRUE"}));
}

// The match is exact, so the lower-case "true" on "b" does not select it.
TEST(BuildPlaylist, NamesFlaggedExactlyTrue) {
  TKVCProject p;
  p.FileList.Names = {"a", "b", "c", "d"};
  p.FileList.Flags = {"TRUE", "true", "FALSE", "TRUE"};
  EXPECT_EQ(BuildPlaylist(p), (std::vector<std::string>{"a", "d"}));
}

// XDG_RUNTIME_DIR is set before SetUp creates the folder, so every temporary file LoadFromPack
// makes lands in a folder this test can list.
class LoadFromPackTest : public ::testing::Test {
 protected:
  TempDir dir_;
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_ / "run"};
  void SetUp() override { std::filesystem::create_directory(dir_ / "run"); }
};

TEST_F(LoadFromPackTest, FillsAllThreePartsAndLeavesNoTemporaryFiles) {
  testing::WriteFile(dir_ / "KVC.res", testing::Container({"[FileList]\r\nb.KVP=1\r\na.KVP=0\r\n",
                                                           "[Default]\r\nDuration=9\r\n",
                                                           "[UI]\r\nUIFile=C:\\x\\KVGUI.wui\r\n"}));
  TKVCProject p;
  p.LoadFromPack(dir_ / "KVC.res");
  EXPECT_EQ(p.FileList.Names, (std::vector<std::string>{"b.KVP", "a.KVP"}));
  EXPECT_EQ(p.FileList.Flags, (std::vector<std::string>{"TRUE", "FALSE"}));
  EXPECT_EQ(p.Setting.Duration, 9);
  EXPECT_EQ(p.UI.UIFile, "C:\\x\\KVGUI.wui");
  EXPECT_TRUE(Listing(dir_ / "run").empty());
}

// Leftovers of killed runs (nobody holds their lock) are reclaimed, even a
// hundred of them; a file a live process holds is neither used nor touched.
TEST_F(LoadFromPackTest, StaleTemporaryFilesAreReclaimedLiveOnesKept) {
  // The settings record alone carries a value; the empty file-list and UI records must not disturb
  // it.
  testing::WriteFile(dir_ / "KVC.res", testing::Container({"", "[Default]\r\nDuration=9\r\n", ""}));
  for (int attempt = 0; attempt < 100; ++attempt) {
    // 100 stems ("KVKVC.", "KVKVC.1" … "KVKVC.99"), each with three parts, give 300 leftover
    // files.
    const std::string stem = dir_ / ("run/KVKVC." + (attempt ? std::to_string(attempt) : std::string()));
    for (const char* part : {"~1.tmp", "~2.tmp", "~3.tmp"})
      testing::WriteFile(stem + part, "[Default]\nDuration=1\n");
  }
  // flock locks on separate open file descriptions conflict even within one process, so this
  // descriptor stands in for a live run holding the first "~2" file.
  const int live = ::open((dir_ / "run/KVKVC.~2.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  TKVCProject p;
  p.LoadFromPack(dir_ / "KVC.res");
  EXPECT_EQ(p.Setting.Duration, 9);
  const auto left = Listing(dir_ / "run");
  EXPECT_EQ(std::count(left.begin(), left.end(), "KVKVC.~2.tmp"), 1);
  EXPECT_EQ(std::count(left.begin(), left.end(), "KVKVC.~1.tmp"), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), "KVKVC.1~1.tmp"), 0);
  // "~1" was reclaimed before "~2" turned out live; the next triple was reclaimed and used.
  EXPECT_EQ(left.size(), 300u - 4u);
  ::close(live);

  // With the lock gone, that file is stale too.
  TKVCProject q;
  q.LoadFromPack(dir_ / "KVC.res");
  EXPECT_EQ(Listing(dir_ / "run").size(), 300u - 6u);
  EXPECT_FALSE(testing::Exists(dir_ / "run/KVKVC.~2.tmp"));
}

// The marker is followed by a count of 3, a first length of 5000 and only the 10 bytes of
// "[FileList]", so the error names record 1 and the 10 remaining bytes.
TEST_F(LoadFromPackTest, DamagedSettingsPackIsAnErrorAndLeavesNoFiles) {
  testing::WriteFile(dir_ / "KVC.res",
                     testing::kMarker + testing::Le32(3) + testing::Le32(5000) + "[FileList]");
  TKVCProject p;
  try {
    p.LoadFromPack(dir_ / "KVC.res");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "Damaged settings pack: record 1 of 3 claims 5000 bytes, but only 10 remain"),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(Listing(dir_ / "run").empty());
}

// A container with only the file-list record leaves the settings defaults and the preset UIFile
// alone, and a pack that does not exist is no error.
TEST_F(LoadFromPackTest, MissingRecordsAndMissingPackKeepDefaults) {
  testing::WriteFile(dir_ / "KVC.res", testing::Container({"[FileList]\na=1\n"}));
  TKVCProject p;
  p.UI.UIFile = "kept";
  p.LoadFromPack(dir_ / "KVC.res");
  EXPECT_EQ(p.FileList.Names, std::vector<std::string>{"a"});
  EXPECT_EQ(p.Setting.Duration, 30);
  EXPECT_EQ(p.UI.UIFile, "kept");

  TKVCProject q;
  q.LoadFromPack(dir_ / "missing.res");
  EXPECT_TRUE(q.FileList.Names.empty());
  EXPECT_TRUE(Listing(dir_ / "run").empty());
}

// The workspace is named from the program name up to its first dot ("Sea.Scenes.scr" gives
// "Sea/"). List entries keep their backslash paths behind the workspace prefix, while the stored
// file sits flat as "Sea.KVP". PreviewFile keeps only its last component. UIFile always becomes
// KVGUI.wui, whatever the pack names.
TEST_F(LoadFromPackTest, UnpackPayloadPointsThePathsIntoTheWorkspace) {
  const std::string payload = testing::Payload(
      {"[FileList]\r\nscenes\\Sea.KVP=1\r\nb.jpg=1\r\n", "[Advance]\r\nPreviewFile=C:\\art\\prev.jpg\r\n",
       "[UI]\r\nUIFile=C:\\x\\form.wui\r\n"},
      {"scenes\\Sea.KVP", "b.jpg", "prev.jpg"}, {"s", "b", "p"});
  testing::WriteFile(dir_ / "Sea.Scenes.scr", "image" + payload);
  TKVCProject p;
  Workspace workspace = UnpackPayload(p, dir_ / "Sea.Scenes.scr");
  const std::string ws = workspace.path();
  EXPECT_EQ(ws, dir_ / "run/Sea/");
  EXPECT_EQ(p.FileList.Names, (std::vector<std::string>{ws + "scenes\\Sea.KVP", ws + "b.jpg"}));
  EXPECT_EQ(p.Setting.PreviewFile, ws + "prev.jpg");
  EXPECT_EQ(p.UI.UIFile, ws + "KVGUI.wui");
  EXPECT_EQ(testing::ReadFile(ws + "Sea.KVP"), "s");
  EXPECT_EQ(Listing(dir_ / "run"), std::vector<std::string>{"Sea"});
  workspace.Remove();
  EXPECT_TRUE(Listing(dir_ / "run").empty());
}

// Three kinds of damage: a stored file named KVFiles.res, a 1 GiB record length after valid INI
// records, and a valid outer container whose inner settings pack is damaged. Each throws before
// any workspace is left behind.
TEST_F(LoadFromPackTest, DamagedPayloadLeavesNoWorkspace) {
  const std::string inis = testing::Container({"[FileList]\r\na.jpg=1\r\n", "", ""});
  const std::string payloads[] = {
      testing::Payload({"[FileList]\r\na.jpg=1\r\n", "", ""}, {"a.jpg", "KVFiles.res"}, {"a", "b"}),
      testing::kMarker + testing::Le32(4) + testing::Le32(static_cast<int32_t>(inis.size())) + inis +
          testing::Le32(1 << 30) + "a.jpg\r\n",
      // The settings pack is the damaged one.
      testing::Container({testing::kMarker + testing::Le32(2) + testing::Le32(99), "a.jpg\r\n",
                          testing::Container({"a"}), ""}),
  };
  for (const auto& payload : payloads) {
    testing::WriteFile(dir_ / "Sea.scr", "image" + payload);
    TKVCProject p;
    EXPECT_THROW(UnpackPayload(p, dir_ / "Sea.scr"), Error);
    EXPECT_TRUE(Listing(dir_ / "run").empty());
  }
}

// A program with no payload marker throws and creates nothing in the run folder.
TEST_F(LoadFromPackTest, UnpackPayloadWithoutPayloadCreatesNothing) {
  testing::WriteFile(dir_ / "Plain.scr", "no payload");
  TKVCProject p;
  EXPECT_THROW(UnpackPayload(p, dir_ / "Plain.scr"), Error);
  EXPECT_TRUE(Listing(dir_ / "run").empty());
}

// dir.path() ends in '/', so the variable is given without the slash and CommonFolder adds it
// back; a folder that does not exist gives no result.
TEST(CommonFolder, EnvironmentOverrideOrNoResult) {
  TempDir dir;
  {
    ScopedEnv env("KVSAVER_COMMON_DIR", dir.path().substr(0, dir.path().size() - 1));
    EXPECT_EQ(CommonFolder(), dir.path());
  }
  ScopedEnv env("KVSAVER_COMMON_DIR", dir / "missing");
  EXPECT_EQ(CommonFolder(), std::nullopt);
}

}  // namespace
}  // namespace kv
