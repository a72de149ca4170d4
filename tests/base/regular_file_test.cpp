#include "base/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kv {
namespace {

// Only regular files open; a FIFO without a writer is refused at once
// instead of blocking the open, and so are folders and devices.
TEST(RegularFile, OpensOnlyRegularFilesAndNeverWaits) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kv_regular_file_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "file.bin", std::ios::binary) << "abc";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "fifo", dir / "link-to-fifo.jpg");

  RegularFile file((dir / "file.bin").string());
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 3);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(file.ReadAll(bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");

  const struct {
    std::string path, reason;
  } refused[] = {{(dir / "fifo").string(), "It is not a regular file."},
                 {(dir / "link-to-fifo.jpg").string(), "It is not a regular file."},
                 {dir.string(), "It is not a regular file."},
                 {"/dev/zero", "It is not a regular file."},
                 {(dir / "missing").string(), "No such file or directory"}};
  for (const auto& r : refused) {
    RegularFile other(r.path);
    EXPECT_FALSE(other.IsOpen()) << r.path;
    EXPECT_EQ(other.Reason(), r.reason) << r.path;
    EXPECT_EQ(other.ReleaseAsStream(), nullptr);
  }

  // A stream made from it reads from the start and blocks like any file.
  RegularFile again((dir / "file.bin").string());
  std::FILE* stream = again.ReleaseAsStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), 'a');
  std::fclose(stream);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kv
