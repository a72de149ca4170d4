/*
 * Wraps a folder's descriptor, which is opened by path once and then used for every lookup inside
 * it through openat and fstatat. The handle is move-only; a moved-from or closed handle holds -1,
 * so Close and the destructor then do nothing. Refuse turns a failure to open into a kv::Error
 * message, except for a missing child, which OpenChild reports as no value.
 */
#include "package/dir_handle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/error.h"

namespace kv {
namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

[[noreturn]] void Refuse(const std::string& path, int error) {
  // With O_NOFOLLOW a symlink as the last component fails with ELOOP, and O_DIRECTORY gives
  // ENOTDIR for anything that is not a folder.
  if (error == ELOOP) throw Error("Refusing to use " + path + ": it is a symbolic link");
  if (error == ENOTDIR) throw Error("Refusing to use " + path + ": it is not a folder");
  if (error == ENOENT) throw Error("The folder " + path + " does not exist");
  throw Error("Cannot open " + path + ": " + std::strerror(error));
}

}  // namespace

DirHandle::~DirHandle() { Close(); }

DirHandle::DirHandle(DirHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

DirHandle& DirHandle::operator=(DirHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

DirHandle DirHandle::Open(const std::string& path, bool follow) {
  // Trailing slashes are dropped but a lone "/" is kept: "/a/b//" opens "/a/b" and is stored as
  // "/a/b/".
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  const int fd = ::open(bare.c_str(), kDirFlags | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) Refuse(bare, errno);
  return DirHandle(fd, WithSlash(bare));
}

std::optional<DirHandle> DirHandle::OpenChild(const std::string& name) const {
  const int fd = ::openat(fd_, name.c_str(), kDirFlags | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Refuse(path_ + name, errno);
  }
  return DirHandle(fd, path_ + name + "/");
}

struct stat DirHandle::Stat() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw Error("Cannot examine " + path_ + ": " + std::strerror(errno));
  return st;
}

bool DirHandle::HoldsEntry(const std::string& name, int fd) const {
  struct stat entry;
  struct stat open;
  return ::fstatat(fd_, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         entry.st_dev == open.st_dev && entry.st_ino == open.st_ino;
}

std::optional<std::string> DirHandle::ReadFile(const std::string& name, size_t max_size) const {
  // O_NONBLOCK keeps the open from waiting on a FIFO; the type and size are checked on the open
  // descriptor before any bytes are allocated.
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> content;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= max_size) {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    // Retries on EINTR and otherwise stops at end of file or a read error, keeping what was read,
    // so a file that shrank after fstat gives shorter content.
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    content = std::move(bytes);
  }
  ::close(fd);
  return content;
}

void DirHandle::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kv
