/*
 * Opens a path for reading only when it is a regular file, and keeps its descriptor and size.
 * O_NONBLOCK keeps open from waiting on a FIFO and is cleared once the file is confirmed regular.
 * On failure reason_ says why and fd_ stays negative. ReadAll reads the size found by fstat;
 * ReleaseAsStream hands the descriptor to a FILE*.
 */
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kv {

RegularFile::RegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  struct stat info = {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    reason_ = "It is not a regular file.";
    return;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // errno is read before close, which may change it.
    reason_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = info.st_size;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), reason_(std::move(other.reason_)) {}

std::FILE* RegularFile::ReleaseAsStream() {
  if (fd_ < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd_, "rb");
  if (stream == nullptr) ::close(fd_);
  fd_ = -1;
  return stream;
}

bool RegularFile::ReadAll(std::vector<uint8_t>& bytes) {
  bytes.resize(static_cast<size_t>(size_));
  size_t done = 0;
  while (done < bytes.size()) {
    // pread takes an explicit offset and loops over short reads; a zero read, such as from a file
    // that shrank, returns false.
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace kv
