#include "package/workspace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error.h"
#include "package/payload.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::Exists;
using testing::Listing;
using testing::ScopedEnv;
using testing::TempDir;

std::string OwnFolderName() { return "kvsaver-" + std::to_string(::geteuid()); }

TEST(UserTempFolder, RuntimeDirWhenSetElsePrivateFolderInTmpdir) {
  TempDir dir;
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().substr(0, dir.path().size() - 1));
    EXPECT_EQ(UserTempFolder(), dir.path());
  }
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", dir.path());
  const std::string expected = dir / (OwnFolderName() + "/");
  EXPECT_EQ(UserTempFolder(), expected);
  struct stat st;
  ASSERT_EQ(::stat(expected.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(UserTempFolder(), expected);  // existing folder accepted
}

TEST(UserTempFolder, RefusesSymlinksForeignFoldersAndMissingRuntimeDir) {
  TempDir dir;
  std::filesystem::create_directory(dir / "elsewhere");
  {
    // A symlink at the usual name is passed over, never followed.
    TempDir tmp;
    std::filesystem::create_directory_symlink(dir / "elsewhere", tmp / OwnFolderName());
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp.path());
    EXPECT_EQ(UserTempFolder().rfind(tmp / (OwnFolderName() + "-"), 0), 0u) << UserTempFolder();
  }
  {
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "run-link");
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "run-link");
    EXPECT_THROW(UserTempFolder(), Error);
  }
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "no-such-folder");
    EXPECT_THROW(UserTempFolder(), Error);
    EXPECT_FALSE(Exists(dir / "no-such-folder"));
  }
  if (::geteuid() == 0) {
    std::filesystem::create_directory(dir / "foreign");
    ASSERT_EQ(::chown((dir / "foreign").c_str(), 4242, 4242), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "foreign");
    EXPECT_THROW(UserTempFolder(), Error);
  }
  EXPECT_TRUE(Listing(dir / "elsewhere").empty());
}

// Another user who makes "kvsaver-<uid>" first keeps no screensaver of this
// user from starting: its folder is left alone, the workspace goes into this
// user's folder of an unpredictable name, which the next run finds again (and
// clears the stale workspaces in it).
TEST(UserTempFolder, ANameTakenByAnotherUserIsPassedOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's folder needs root";
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  TempDir tmp;
  ASSERT_EQ(::chmod(tmp.path().c_str(), 01777), 0);
  ScopedEnv tmpdir("TMPDIR", tmp.path());
  ASSERT_EQ(::mkdir((tmp / OwnFolderName()).c_str(), 0777), 0);
  ASSERT_EQ(::chown((tmp / OwnFolderName()).c_str(), 4242, 4242), 0);
  // Someone else's folders of the fallback form are passed over too.
  ASSERT_EQ(::mkdir((tmp / (OwnFolderName() + "-aaaaaaaaaa")).c_str(), 0700), 0);
  ASSERT_EQ(::chown((tmp / (OwnFolderName() + "-aaaaaaaaaa")).c_str(), 4242, 4242), 0);

  const std::string first = UserTempFolder();
  EXPECT_EQ(first.rfind(tmp / (OwnFolderName() + "-"), 0), 0u) << first;
  EXPECT_NE(first, tmp / (OwnFolderName() + "-aaaaaaaaaa/"));
  struct stat st;
  ASSERT_EQ(::stat(first.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(UserTempFolder(), first);

  {
    Workspace stale = Workspace::Acquire("/opt/Sea.scr");
    EXPECT_EQ(stale.path(), first + "Sea/");
    testing::WriteFile(stale.path() + kMediaListName, "a.jpg\r\n");
    testing::WriteFile(stale.path() + "a.jpg", "x");
  }
  Workspace again = Workspace::Acquire("/opt/Sea.scr");
  EXPECT_EQ(again.path(), first + "Sea/");
  EXPECT_TRUE(Listing(again.path()).empty());
  again.Remove();
  EXPECT_TRUE(Listing(tmp / OwnFolderName()).empty());
}

// A parent in which others may rename entries (writable by them without the
// sticky bit), and an own folder open to others, are refused; nothing is
// created in them.
TEST(UserTempFolder, RefusesParentsOthersMayRenameInAndOpenOwnFolders) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  const std::pair<mode_t, bool> parents[] = {
      {0777, false}, {0770, false}, {0702, false}, {01777, true}, {01770, true}, {0755, true}, {0700, true},
  };
  for (const auto& [mode, accepted] : parents) {
    TempDir parent;
    ASSERT_EQ(::chmod(parent.path().c_str(), mode), 0);
    ScopedEnv tmpdir("TMPDIR", parent.path());
    if (accepted) {
      EXPECT_EQ(UserTempFolder(), parent / (OwnFolderName() + "/")) << std::oct << mode;
    } else {
      try {
        UserTempFolder();
        ADD_FAILURE() << "accepted a parent of mode " << std::oct << mode;
      } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("others may rename entries"), std::string::npos) << e.what();
      }
      EXPECT_TRUE(Listing(parent.path()).empty());
    }
  }
  // An own folder open to others is not used: the workspace goes into a
  // private folder of another name.
  for (const mode_t mode : {0777, 0755, 0750, 0701}) {
    TempDir parent;
    ASSERT_EQ(::mkdir((parent / OwnFolderName()).c_str(), 0700), 0);
    ASSERT_EQ(::chmod((parent / OwnFolderName()).c_str(), mode), 0);
    ScopedEnv tmpdir("TMPDIR", parent.path());
    Workspace workspace = Workspace::Acquire("/opt/Sea.scr");
    EXPECT_EQ(workspace.path().rfind(parent / (OwnFolderName() + "-"), 0), 0u) << std::oct << mode;
    EXPECT_TRUE(Listing(parent / OwnFolderName()).empty());
    workspace.Remove();
  }
  // A runtime folder that others may write to is refused as well.
  TempDir run;
  ASSERT_EQ(::chmod(run.path().c_str(), 0777), 0);
  ScopedEnv open_runtime("XDG_RUNTIME_DIR", run.path());
  EXPECT_THROW(UserTempFolder(), Error);
}

TEST(MediaTargetName, NamePartOrSkipped) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"Sea.KVP", "Sea.KVP"},
      {"scenes\\Sea.KVP", "Sea.KVP"},
      {"a/b\\c.jpg", "c.jpg"},
      {"..\\..\\x.wav", "x.wav"},
      {"", std::nullopt},
      {"dir\\", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"x/..", std::nullopt},
      {"x\\.", std::nullopt},
      {std::string("KVC.res\0.jpg", 12), std::nullopt},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(MediaTargetName(line), name) << line;
}

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::mkdir(run_.c_str(), 0700), 0); }
  // Fills a workspace as an unpacking does, plus a file of the user's.
  static void Fill(const std::string& ws) {
    testing::WriteFile(ws + kMediaListName, "scenes\\a.KVP\r\nb.jpg\r\n..\r\n");
    for (const char* name : {"a.KVP", "b.jpg", "KVC.res", "KVFiles.res", "KVFinal.res", "KVGUI.wui"})
      testing::WriteFile(ws + name, "x");
  }
  TempDir dir_;
  std::string run_ = dir_ / "run";
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", run_};
};

TEST_F(WorkspaceTest, TempFolderPlusBaseNameRemovedWithWhatTheUnpackingWrote) {
  EXPECT_EQ(ProgramBaseName("/opt/Sea.Scenes.scr"), "Sea");
  EXPECT_EQ(ProgramBaseName("/opt/kvsaver"), "kvsaver");
  EXPECT_THROW(Workspace::Acquire("/opt/.scr"), Error);

  Workspace ws = Workspace::Acquire("/opt/Sea.Scenes.scr");
  EXPECT_EQ(ws.path(), run_ + "/Sea/");
  struct stat st;
  ASSERT_EQ(::stat(ws.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  Fill(ws.path());
  ws.Remove();
  EXPECT_TRUE(Listing(run_).empty());
  ws.Remove();  // a second time does nothing

  // A file the unpacking did not write keeps the folder; no error.
  Workspace kept = Workspace::Acquire("/opt/Sea.Scenes.scr");
  Fill(kept.path());
  testing::WriteFile(kept.path() + "user.txt", "x");
  kept.Remove();
  EXPECT_EQ(Listing(run_ + "/Sea"), std::vector<std::string>{"user.txt"});
}

TEST_F(WorkspaceTest, RefusesASymlinkInPlaceOfTheWorkspace) {
  std::filesystem::create_directory(dir_ / "target");
  std::filesystem::create_directory_symlink(dir_ / "target", run_ + "/Link");
  EXPECT_THROW(Workspace::Acquire("/opt/Link.scr"), Error);
  EXPECT_TRUE(Listing(dir_ / "target").empty());
}

// The temporary folder renamed during a show and a symlink put in its place:
// the removal still deletes in the real workspace, never behind the link.
TEST_F(WorkspaceTest, RemovalFollowsTheFolderNotASwappedPath) {
  Workspace ws = Workspace::Acquire("/opt/Sea.scr");
  Fill(ws.path());
  std::filesystem::create_directories(dir_ / "victim/Sea");
  Fill(dir_ / "victim/Sea/");
  ASSERT_EQ(::rename(run_.c_str(), (dir_ / "moved").c_str()), 0);
  std::filesystem::create_directory_symlink(dir_ / "victim", run_);

  ws.Remove();
  EXPECT_EQ(Listing(dir_ / "victim/Sea").size(), 7u);
  EXPECT_TRUE(Listing(dir_ / "moved").empty());
}

// Another process holds the workspace for as long as it runs: a second
// instance takes a sibling and removes only its own; once the holder is
// gone (killed), its workspace and its sibling's are reclaimed.
TEST_F(WorkspaceTest, TwoInstancesKeepApartAndADeadOnesWorkspaceIsReclaimed) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    try {
      Workspace ws = Workspace::Acquire("/opt/Sea.scr");
      Fill(ws.path());
      if (::write(ready[1], "1", 1) != 1) ::_exit(2);
      ::pause();
    } catch (...) {
    }
    ::_exit(1);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);

  Workspace second = Workspace::Acquire("/opt/Sea.scr");
  EXPECT_EQ(second.path(), run_ + "/Sea.2/");
  Fill(second.path());
  {
    Workspace third = Workspace::Acquire("/opt/Sea.scr");
    EXPECT_EQ(third.path(), run_ + "/Sea.3/");
    Fill(third.path());
    // Let go without removal, as a finished preview does.
  }
  second.Remove();
  EXPECT_EQ(Listing(run_), (std::vector<std::string>{"Sea", "Sea.3"}));
  EXPECT_EQ(Listing(run_ + "/Sea").size(), 7u);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  Workspace next = Workspace::Acquire("/opt/Sea.scr");
  EXPECT_EQ(next.path(), run_ + "/Sea/");
  EXPECT_TRUE(Listing(next.path()).empty());  // the dead one's files went
  EXPECT_EQ(Listing(run_), std::vector<std::string>{"Sea"});
  next.Remove();
  EXPECT_TRUE(Listing(run_).empty());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace kv
