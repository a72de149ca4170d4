#include "project/pack_temp_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/error.h"

namespace kv {
namespace {

constexpr int kMaxAttempts = 100;

// Removes "name" when its owner has gone: the file is ours and nobody holds
// its lock. An owner removes its files before it lets the lock go, so a file
// still linked under the name once the lock is ours is stale.
bool ReclaimStale(const DirHandle& folder, const std::string& name) {
  const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;  // gone meanwhile: the name is free again
  struct stat st;
  bool reclaimed = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    if (folder.HoldsEntry(name, fd)) ::unlinkat(folder.fd(), name.c_str(), 0);
    reclaimed = true;
  }
  ::close(fd);
  return reclaimed;
}

[[noreturn]] void CannotCreate(const DirHandle& folder, const std::string& name, int error) {
  throw Error("Cannot create the temporary file " + folder.path() + name + ": " + std::strerror(error));
}

// Makes "name" as an unnamed file, locked before it is linked under its name,
// so that nobody takes it for a stale one. The descriptor, -1 when the name
// is taken, or no value when the system cannot do it (no O_TMPFILE on this
// file system, no /proc).
std::optional<int> CreateUnnamedThenLink(const DirHandle& folder, const std::string& name) {
  const int fd = ::openat(folder.fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    CannotCreate(folder, name, errno);
  }
  ::flock(fd, LOCK_EX);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder.fd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
  const int error = errno;
  ::close(fd);
  if (error == EEXIST) return -1;
  if (error == ENOENT) return std::nullopt;
  CannotCreate(folder, name, error);
}

// The same by name, locked right after: a reclaimer may in a rare race take
// it for a stale file.
int CreateNamed(const DirHandle& folder, const std::string& name) {
  const int fd =
      ::openat(folder.fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::flock(fd, LOCK_EX);
    return fd;
  }
  if (errno != EEXIST) CannotCreate(folder, name, errno);
  return -1;
}

// A new, locked file "name" in "folder"; -1 when a live process holds it.
int CreateLocked(const DirHandle& folder, const std::string& name) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<int> unnamed = CreateUnnamedThenLink(folder, name);
    const int fd = unnamed ? *unnamed : CreateNamed(folder, name);
    if (fd >= 0) return fd;
    if (!ReclaimStale(folder, name)) return -1;
  }
  return -1;
}

}  // namespace

PackTempFiles::PackTempFiles(const DirHandle& folder, const std::string& stem) : folder_(folder) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::string base = "KV" + stem + (attempt ? std::to_string(attempt) : "");
    for (int i = 1; i <= 3; ++i) {
      const std::string name = base + "~" + std::to_string(i) + ".tmp";
      const int fd = CreateLocked(folder, name);
      if (fd < 0) break;
      names_.push_back(name);
      fds_.push_back(fd);
    }
    if (fds_.size() == 3) return;
    Clear();
  }
  throw Error("Cannot create temporary files in " + folder.path());
}

PackTempFiles::~PackTempFiles() { Clear(); }

std::string PackTempFiles::Read(size_t i) const {
  std::string content;
  char buffer[16384];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fds_[i], buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw Error("Cannot read the temporary file " + folder_.path() + names_[i] + ": " +
                  std::strerror(errno));
    if (n == 0) return content;
    content.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
}

void PackTempFiles::Clear() {
  // Each name goes while its lock is still held.
  for (size_t i = 0; i < fds_.size(); ++i) {
    ::unlinkat(folder_.fd(), names_[i].c_str(), 0);
    ::close(fds_[i]);
  }
  names_.clear();
  fds_.clear();
}

}  // namespace kv
