#include "base/user_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "base/error.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr uid_t kOtherUser = 65534;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t ModeOf(const fs::path& path) {
  struct stat info = {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// The message of the kv::Error that `action` throws ("" when none).
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

class UserFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kv_user_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  // A folder like /tmp (sticky, everybody may write) holding a link that
  // another user made.
  fs::path PlantedLink(const fs::path& target) {
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const fs::path link = shared / "Sea.ini";
    fs::create_symlink(target, link);
    if (::lchown(link.c_str(), kOtherUser, kOtherUser) != 0) return {};
    return link;
  }

  fs::path dir_;
};

TEST_F(UserFileTest, ReadsRegularFilesWithinTheLimitAndNothingForAMissingOne) {
  WriteFile(dir_ / "a.ini", "[Setting]\n");
  EXPECT_EQ(ReadUserFile(dir_ / "a.ini", 100), "[Setting]\n");
  EXPECT_EQ(ReadUserFile(dir_ / "missing.ini", 100), std::nullopt);
  EXPECT_THAT(ErrorOf([&] { ReadUserFile(dir_ / "a.ini", 5); }), HasSubstr("a.ini is larger than 5 bytes."));
  fs::create_symlink(dir_ / "gone", dir_ / "dangling.ini");
  EXPECT_EQ(ReadUserFile(dir_ / "dangling.ini", 100), std::nullopt);
}

// FIFOs, devices and folders are refused at once, by name, whether found at
// the path or at the end of the user's own link; nothing waits for a writer
// and /dev/zero is never read.
TEST_F(UserFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "zero.ini");
  fs::create_directory(dir_ / "folder.ini");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(ErrorOf([&] { ReadUserFile(dir_ / "fifo.ini", 1 << 20); }),
              HasSubstr("fifo.ini is a FIFO (named pipe), not a regular file."));
  EXPECT_THAT(ErrorOf([&] { ReadUserFile(dir_ / "zero.ini", 1 << 20); }),
              HasSubstr("zero.ini is a device, not a regular file."));
  EXPECT_THAT(ErrorOf([&] { ReadUserFile(dir_ / "folder.ini", 1 << 20); }),
              HasSubstr("folder.ini is a folder, not a regular file."));
  for (const char* name : {"fifo.ini", "zero.ini", "folder.ini"}) {
    EXPECT_THAT(ErrorOf([&] { WriteUserFileAtomic(dir_ / name, "x", 0644); }), HasSubstr("left unchanged"))
        << name;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.ini"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "zero.ini"));
}

// A dotfile manager's link: read and written through, the link stays a link
// and the target keeps its mode.
TEST_F(UserFileTest, FollowsTheUsersOwnLinkAndWritesItsTarget) {
  fs::create_directory(dir_ / "dotfiles");
  WriteFile(dir_ / "dotfiles" / "Sea.ini", "old");
  ::chmod((dir_ / "dotfiles" / "Sea.ini").c_str(), 0600);
  fs::create_symlink("dotfiles/Sea.ini", dir_ / "Sea.ini");

  EXPECT_EQ(ReadUserFile(dir_ / "Sea.ini", 100), "old");
  WriteUserFileAtomic(dir_ / "Sea.ini", "new", 0644);
  EXPECT_TRUE(fs::is_symlink(dir_ / "Sea.ini"));
  EXPECT_EQ(Slurp(dir_ / "dotfiles" / "Sea.ini"), "new");
  EXPECT_EQ(ModeOf(dir_ / "dotfiles" / "Sea.ini"), 0600u);

  // A dangling link of the user's own makes its target.
  fs::create_symlink("dotfiles/New.ini", dir_ / "New.ini");
  WriteUserFileAtomic(dir_ / "New.ini", "made", 0644);
  EXPECT_EQ(Slurp(dir_ / "dotfiles" / "New.ini"), "made");
}

// A neighbour's link in a shared folder is neither read nor written through:
// the private file it points at stays as it was.
TEST_F(UserFileTest, RefusesALinkMadeByAnotherUserInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's link needs root";
  WriteFile(dir_ / "private", "secret");
  const fs::path link = PlantedLink(dir_ / "private");
  ASSERT_FALSE(link.empty());
  EXPECT_THAT(ErrorOf([&] { ReadUserFile(link, 100); }),
              HasSubstr("Sea.ini is a link made by another user; it is not followed."));
  EXPECT_THAT(ErrorOf([&] { WriteUserFileAtomic(link, "[Setting]\n", 0644); }),
              HasSubstr("is a link made by another user"));
  EXPECT_EQ(Slurp(dir_ / "private"), "secret");

  // Also when it is the second link of a chain that starts with the user's own.
  fs::create_symlink(link, dir_ / "mine.ini");
  EXPECT_THAT(ErrorOf([&] { ReadUserFile(dir_ / "mine.ini", 100); }),
              HasSubstr("leads through " + link.string() + ", a link made by another user"));

  // The folder's owner may link: that is the kernel's rule too.
  const fs::path owners = dir_ / "shared" / "owners.ini";
  fs::create_symlink(dir_ / "private", owners);
  ASSERT_EQ(::lchown((dir_ / "shared").c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::lchown(owners.c_str(), kOtherUser, kOtherUser), 0);
  EXPECT_EQ(ReadUserFile(owners, 100), "secret");
}

TEST_F(UserFileTest, RespectsAReadOnlyFile) {
  WriteFile(dir_ / "Sea.ini", "mine");
  ::chmod((dir_ / "Sea.ini").c_str(), 0444);
  EXPECT_THAT(ErrorOf([&] { WriteUserFileAtomic(dir_ / "Sea.ini", "other", 0644); }),
              HasSubstr("Sea.ini is read-only; it was left unchanged."));
  EXPECT_EQ(Slurp(dir_ / "Sea.ini"), "mine");
}

TEST_F(UserFileTest, WritesAtomicallyWithTheExistingModeOrTheNewOneLessTheUmask) {
  const mode_t old_mask = ::umask(022);
  WriteUserFileAtomic(dir_ / "new.ini", "a", 0666);
  EXPECT_EQ(ModeOf(dir_ / "new.ini"), 0644u);
  ::umask(old_mask);

  WriteFile(dir_ / "kept.ini", "old");
  ::chmod((dir_ / "kept.ini").c_str(), 0640);
  WriteUserFileAtomic(dir_ / "kept.ini", "replaced", 0644);
  EXPECT_EQ(Slurp(dir_ / "kept.ini"), "replaced");
  EXPECT_EQ(ModeOf(dir_ / "kept.ini"), 0640u);

  // No temporary file stays, and a FIFO at the old fixed temporary name is
  // neither opened nor removed.
  ASSERT_EQ(::mkfifo((dir_ / "kept.ini.tmp~").c_str(), 0600), 0);
  WriteUserFileAtomic(dir_ / "kept.ini", "again", 0644);
  EXPECT_EQ(Slurp(dir_ / "kept.ini"), "again");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 3u);  // new.ini, kept.ini, the FIFO
}

TEST_F(UserFileTest, WriteIntoAFolderThatCannotBeWrittenSaysSo) {
  EXPECT_THAT(ErrorOf([&] { WriteUserFileAtomic(dir_ / "no" / "such" / "Sea.ini", "x", 0644); }),
              HasSubstr("Cannot write " + (dir_ / "no" / "such" / "Sea.ini").string() +
                        ": No such file or directory."));
}

TEST_F(UserFileTest, RefusesALinkLoop) {
  fs::create_symlink("b.ini", dir_ / "a.ini");
  fs::create_symlink("a.ini", dir_ / "b.ini");
  EXPECT_THAT(ErrorOf([&] { ReadUserFile(dir_ / "a.ini", 100); }), HasSubstr("a chain of more than 40 links"));
  EXPECT_THAT(ErrorOf([&] { WriteUserFileAtomic(dir_ / "a.ini", "x", 0644); }),
              HasSubstr("a chain of more than 40 links"));
}

}  // namespace
}  // namespace kv
