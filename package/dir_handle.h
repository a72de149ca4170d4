#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace kv {

// An open folder: every write and removal inside it goes through its
// descriptor, so renaming the folder or putting a symlink in its place
// cannot redirect them.
class DirHandle {
 public:
  DirHandle() = default;
  ~DirHandle();
  DirHandle(DirHandle&& other) noexcept;
  DirHandle& operator=(DirHandle&& other) noexcept;
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;

  // Opens a folder by path. "follow" allows its last component to be a
  // symlink. Throws kv::Error when it is missing or no folder.
  static DirHandle Open(const std::string& path, bool follow);

  // Opens the entry "name" of this folder, never through a symlink. No value
  // when it does not exist; throws kv::Error when it is not a folder.
  std::optional<DirHandle> OpenChild(const std::string& name) const;

  int fd() const { return fd_; }
  // The path it was opened by, ending in "/" (for messages and readers).
  const std::string& path() const { return path_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The content of the regular file "name" in this folder (not through a
  // symlink, never blocking on a FIFO). No value when it is missing, not a
  // regular file or larger than "max_size".
  std::optional<std::string> ReadFile(const std::string& name, size_t max_size) const;
  struct stat Stat() const;
  // Whether "name" in this folder is still the folder or file open as "fd".
  bool HoldsEntry(const std::string& name, int fd) const;
  void Close();

 private:
  DirHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

}  // namespace kv
