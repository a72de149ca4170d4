/*
 * Reads and writes files at paths that may be symbolic links, following a link only when
 * TrustedLink accepts it, and raises every failure as kv::Error with a message that names the path
 * the caller gave. ResolveUserLink walks the chain of links first. ReadUserFile and
 * WriteUserFileAtomic then open the resolved target with O_NOFOLLOW, so a link put there after
 * resolution makes the open fail instead of being followed. A write goes to a randomly named
 * temporary file in the target's folder, which takes the old file's mode and owner, is fsynced,
 * renamed over the target, and then the folder is synced.
 */
#include "base/user_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/error.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The hop loop runs 41 times, so a chain of exactly 40 links resolves and a 41st link is refused.
constexpr int kMaxLinks = 40;

// `what` is appended directly after the path, so every message passed in starts with a space.
[[noreturn]] void Fail(const fs::path& path, const std::string& what) { throw Error(path.string() + what); }

[[noreturn]] void FailErrno(const char* verb, const fs::path& path, int error) {
  throw Error(std::string("Cannot ") + verb + " " + path.string() + ": " + std::strerror(error) + ".");
}

// " is a folder, not a regular file." and the like.
std::string NotRegular(mode_t mode) {
  // Both callers pass only modes that fail S_ISREG, so the empty suffix does not come into play
  // there.
  const char* kind = S_ISDIR(mode)    ? "a folder"
                     : S_ISFIFO(mode) ? "a FIFO (named pipe)"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "not a regular file";
  return std::string(" is ") + kind + (S_ISREG(mode) ? "" : ", not a regular file") + ".";
}

// A bare name such as "prefs" has an empty parent, so the current directory is used for stat, open
// and the temporary file.
fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// The protected-symlinks rule, made stricter for folders others may write to.
bool TrustedLink(const struct stat& link, const struct stat& folder) {
  // Effective ids are used, so a process running as root trusts links that root owns. Example: a
  // third user's link in a folder with mode 1777 is refused; the same link in a folder with mode
  // 0755 is trusted.
  const uid_t me = ::geteuid();
  if (link.st_uid == me || link.st_uid == folder.st_uid) return true;
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Closes the descriptor it owns when it goes out of scope. release() gives up ownership so that
// the descriptor is not closed a second time.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Partial writes are continued and EINTR is retried. On false, errno still holds the cause for the
// caller.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// O_EXCL in CreateTemporary enforces uniqueness, so the suffix only has to make collisions rare.
// When getrandom fills fewer than six bytes, the process id xor clock() seeds the suffix instead.
std::string RandomSuffix() {
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    const auto seed = static_cast<unsigned long>(::getpid()) ^ static_cast<unsigned long>(::clock());
    std::memcpy(bytes, &seed, std::min(sizeof bytes, sizeof seed));
  }
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (const unsigned char b : bytes) suffix += kDigits[b % 36];
  return suffix;
}

// A new temporary file beside `target`, never a fixed name; its path is set.
int CreateTemporary(const fs::path& user_path, const fs::path& target, mode_t mode, fs::path& temp) {
  // The temporary file lives beside the target, on the same file system, so the final rename() can
  // replace the target in one step.
  const fs::path folder = FolderOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder / ("." + target.filename().string() + "." + RandomSuffix());
    // O_EXCL together with O_NOFOLLOW refuses any existing entry, a link included. Only EEXIST
    // leads to another name; every other error is reported with the caller's path.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) FailErrno("write", user_path, errno);
  }
  // Reached after 100 names were all taken.
  FailErrno("write", user_path, EEXIST);
}

// A file of another owner (root editing a user's file) keeps its owner where
// the process may give it; otherwise it becomes the writer's.
void KeepOwner(int fd, const struct stat& existing) {
  // A fchown failure is ignored; the temporary file then keeps the writer as its owner.
  if (existing.st_uid == ::geteuid() && existing.st_gid == ::getegid()) return;
  if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) return;
}

void SyncFolder(const fs::path& folder) {
  // This makes the rename durable. When the folder cannot be opened, that step is skipped and no
  // error is raised.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// Nonexistence at any step ends the walk with no error, so a trusted link that points nowhere
// yields its target path. Before a link is read, its folder is checked with stat, which follows
// links.
fs::path ResolveUserLink(const fs::path& path) {
  fs::path current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat link = {};
    if (::lstat(current.c_str(), &link) != 0) {
      if (errno == ENOENT) return current;
      FailErrno("open", path, errno);
    }
    if (!S_ISLNK(link.st_mode)) return current;
    const fs::path folder = FolderOf(current);
    struct stat folder_info = {};
    if (::stat(folder.c_str(), &folder_info) != 0) FailErrno("open", path, errno);
    if (!TrustedLink(link, folder_info)) {
      // A refused first link is named by the caller's path; a refused later link is named as well.
      if (current == path) Fail(path, " is a link made by another user; it is not followed.");
      Fail(path, " leads through " + current.string() + ", a link made by another user; it is not followed.");
    }
    std::error_code error;
    const fs::path target = fs::read_symlink(current, error);
    if (error) FailErrno("open", path, error.value());
    // A relative target is taken from the link's own folder, not from the current directory.
    current = target.is_absolute() ? target : folder / target;
  }
  Fail(path, " is a chain of more than 40 links.");
}

std::optional<std::string> ReadUserFile(const fs::path& path, std::size_t max_bytes) {
  const fs::path target = ResolveUserLink(path);
  // O_NONBLOCK makes opening a FIFO return at once, and the fstat check below then refuses it.
  Descriptor fd(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    // ELOOP from O_NOFOLLOW means that a link appeared at the target after ResolveUserLink had
    // finished.
    if (errno == ELOOP) Fail(path, " was replaced by a link while it was opened; it is not followed.");
    FailErrno("read", path, errno);
  }
  struct stat info = {};
  if (::fstat(fd.get(), &info) != 0) FailErrno("read", path, errno);
  if (!S_ISREG(info.st_mode)) Fail(path, NotRegular(info.st_mode));
  const std::string too_large = " is larger than " + std::to_string(max_bytes) + " bytes.";
  if (static_cast<uint64_t>(info.st_size) > max_bytes) Fail(path, too_large);

  // The size may grow while reading (or be 0 for a generated file): read up
  // to one byte past the limit.
  std::string text;
  // The buffer holds st_size + 1 bytes, but no more than max_bytes + 1. Example with a limit of
  // 1000 and st_size 0: the buffer starts at 1 byte; once that byte is read it grows to min(1001,
  // 4096) = 1001. If all 1001 bytes fill, done equals the size, the size exceeds 1000, and the
  // read fails.
  text.resize(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), max_bytes) + 1);
  size_t done = 0;
  for (;;) {
    if (done == text.size()) {
      if (text.size() > max_bytes) Fail(path, too_large);
      text.resize(std::min<size_t>(max_bytes + 1, std::max<size_t>(text.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno("read", path, errno);
    }
    // Reading 0 bytes means end of file; since done was below the buffer size here, done is at
    // most max_bytes.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > max_bytes) Fail(path, too_large);
  text.resize(done);
  return text;
}

// The target is checked before any temporary file exists. It must be a regular file, have at least
// one write bit, and be writable for the effective ids according to faccessat.
void WriteUserFileAtomic(const fs::path& path, std::string_view content, mode_t new_mode) {
  const fs::path target = ResolveUserLink(path);
  struct stat existing = {};
  bool exists = true;
  if (::lstat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) FailErrno("write", path, errno);
    exists = false;
  }
  if (exists) {
    if (!S_ISREG(existing.st_mode)) Fail(path, NotRegular(existing.st_mode) + " It was left unchanged.");
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      Fail(path, " is read-only; it was left unchanged.");
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      Fail(path, " may not be written by you; it was left unchanged.");
  }

  fs::path temp;
  // For an existing file, the temporary file starts at 0600, so the new content cannot be read by
  // others before fchmod gives it the old mode. A new file gets new_mode through open, reduced by
  // the umask.
  Descriptor fd(CreateTemporary(path, target, exists ? S_IRUSR | S_IWUSR : new_mode, temp));
  // Each failure after this point removes the temporary file before throwing, so the target is
  // never touched.
  auto fail = [&](int error) {
    ::unlink(temp.c_str());
    FailErrno("write", path, error);
  };
  if (!WriteAll(fd.get(), content)) fail(errno);
  if (exists) {
    KeepOwner(fd.get(), existing);
    // fchmod comes after KeepOwner because a change of owner can clear the set-user-ID and
    // set-group-ID bits that 07777 copies.
    if (::fchmod(fd.get(), existing.st_mode & 07777) != 0) fail(errno);
  }
  // The data is synced before the rename, so the target name never points to content that is not
  // on disk.
  if (::fsync(fd.get()) != 0) fail(errno);
  // The descriptor is released first so that Descriptor does not close it again. A failing close
  // is treated like a failed write.
  if (::close(fd.release()) != 0) fail(errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) fail(errno);
  SyncFolder(FolderOf(target));
}

}  // namespace kv
