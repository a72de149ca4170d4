#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kv {

// A file opened for reading only when it is a regular file. The open never
// waits: a FIFO, a device or a folder is refused instead of blocking the
// caller (the descriptor is made blocking again once it is known to be a
// regular file). Symbolic links are followed.
class RegularFile {
 public:
  // Opens `path`; check IsOpen(), and Reason() when it is not.
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Why the file could not be opened ("No such file or directory", "It is
  // not a regular file."); empty when it is open.
  const std::string& Reason() const { return reason_; }
  int Descriptor() const { return fd_; }
  // The size when it was opened.
  int64_t Size() const { return size_; }

  // Hands the descriptor to a stdio stream opened "rb"; the object then owns
  // nothing. nullptr (and the descriptor closed) when no stream can be made.
  std::FILE* ReleaseAsStream();
  // Reads the whole file. False when a read fails.
  bool ReadAll(std::vector<uint8_t>& bytes);

 private:
  int fd_ = -1;
  int64_t size_ = 0;
  std::string reason_;
};

}  // namespace kv
