#include "package/workspace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "package/payload.h"

namespace kv {
namespace {

// Instances of one program that may run side by side.
constexpr int kMaxInstances = 32;
// A retry when a folder went away between its creation and its lock.
constexpr int kMaxRetries = 8;

std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777u);
  return text;
}

// Refuses a folder of another user, or one that others may write to (or,
// when "private_only", even read).
void CheckOwnFolder(const DirHandle& dir, bool private_only) {
  const struct stat st = dir.Stat();
  if (st.st_uid != ::geteuid()) throw Error("Refusing to use " + dir.path() + ": it belongs to another user");
  const unsigned open_bits = private_only ? 077u : 022u;
  if ((st.st_mode & open_bits) != 0) {
    throw Error("Refusing to use " + dir.path() + ": its mode is " + Octal(st.st_mode) +
                (private_only ? ", not 0700" : ", writable by others"));
  }
}

// Refuses a parent in which others may rename or replace our folder.
void CheckParentFolder(const DirHandle& parent) {
  const struct stat st = parent.Stat();
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0) {
    throw Error("Refusing to use the temporary folder " + parent.path() +
                ": others may rename entries in it (mode " + Octal(st.st_mode) +
                ", writable by others without the sticky bit)");
  }
  if (st.st_uid != 0 && st.st_uid != ::geteuid())
    throw Error("Refusing to use the temporary folder " + parent.path() + ": it belongs to another user");
}

// Creates (0700) or opens the folder "name" of "parent". "created" tells
// which. No value when it vanished between the two steps.
std::optional<DirHandle> MakeChild(const DirHandle& parent, const std::string& name, bool& created) {
  created = ::mkdirat(parent.fd(), name.c_str(), 0700) == 0;
  if (!created && errno != EEXIST)
    throw Error("Cannot create " + parent.path() + name + ": " + std::strerror(errno));
  return parent.OpenChild(name);
}

// Deletes what an unpacking writes into "dir", through its descriptor.
void RemoveContents(const DirHandle& dir) {
  if (const auto list = dir.ReadFile(kMediaListName, kMaxMediaListSize)) {
    for (const auto& line : SplitLines(*list)) {
      if (const auto name = MediaTargetName(line)) ::unlinkat(dir.fd(), name->c_str(), 0);
    }
  }
  for (const char* name : {kSettingsPackName, kMediaPackName, kFinalName, kMediaListName, kFormFileName})
    ::unlinkat(dir.fd(), name, 0);
}

// Removes the folder "name" of "parent" (open as "dir", locked by the
// caller) when it still is that folder and holds nothing else.
void RemoveFolder(const DirHandle& parent, const std::string& name, const DirHandle& dir) {
  RemoveContents(dir);
  if (parent.HoldsEntry(name, dir.fd())) ::unlinkat(parent.fd(), name.c_str(), AT_REMOVEDIR);
}

bool TryLock(const DirHandle& dir) { return ::flock(dir.fd(), LOCK_EX | LOCK_NB) == 0; }

std::string InstanceName(const std::string& base, int instance) {
  return instance == 1 ? base : base + "." + std::to_string(instance);
}

// Removes the sibling workspaces whose owners have gone.
void RemoveStaleSiblings(const DirHandle& parent, const std::string& base, int own) {
  for (int instance = 2; instance <= kMaxInstances; ++instance) {
    if (instance == own) continue;
    const std::string name = InstanceName(base, instance);
    try {
      const auto dir = parent.OpenChild(name);
      if (!dir || dir->Stat().st_uid != ::geteuid() || !TryLock(*dir)) continue;
      RemoveFolder(parent, name, *dir);
    } catch (const Error&) {
      // Not a folder of ours: left alone.
    }
  }
}

// The folder "name" of "parent" (made 0700 first when "create") when it is
// this user's and private; no value when it is missing, not a folder (a
// symlink), someone else's or open to others.
std::optional<DirHandle> OwnPrivateChild(const DirHandle& parent, const std::string& name, bool create) {
  if (create && ::mkdirat(parent.fd(), name.c_str(), 0700) != 0 && errno != EEXIST)
    throw Error("Cannot create " + parent.path() + name + ": " + std::strerror(errno));
  try {
    auto dir = parent.OpenChild(name);
    if (!dir) return std::nullopt;
    CheckOwnFolder(*dir, true);
    return dir;
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The names in "folder" that start with "prefix", sorted.
std::vector<std::string> EntriesStartingWith(const DirHandle& folder, const std::string& prefix) {
  std::vector<std::string> names;
  const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

std::string RandomSuffix() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits))
    throw Error(std::string("Cannot draw a random folder name: ") + std::strerror(errno));
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 10; ++i, bits /= 36) suffix += kDigits[bits % 36];
  return suffix;
}

}  // namespace

DirHandle OpenUserTempFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    DirHandle folder = DirHandle::Open(runtime, false);
    CheckOwnFolder(folder, false);
    return folder;
  }
  const char* tmp = std::getenv("TMPDIR");
  const DirHandle parent = DirHandle::Open(tmp && *tmp ? tmp : "/tmp", true);
  CheckParentFolder(parent);
  const std::string name = "kvsaver-" + std::to_string(::geteuid());
  if (auto folder = OwnPrivateChild(parent, name, true)) return std::move(*folder);
  // Someone else holds the usual name: this user's folder of an unpredictable
  // name, found again by the next run.
  for (const std::string& other : EntriesStartingWith(parent, name + "-")) {
    if (auto folder = OwnPrivateChild(parent, other, false)) return std::move(*folder);
  }
  for (int attempt = 0; attempt < kMaxRetries; ++attempt) {
    const std::string fresh = name + "-" + RandomSuffix();
    if (::mkdirat(parent.fd(), fresh.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      throw Error("Cannot create " + parent.path() + fresh + ": " + std::strerror(errno));
    }
    if (auto folder = OwnPrivateChild(parent, fresh, false)) return std::move(*folder);
  }
  throw Error("Cannot create a private folder in " + parent.path());
}

std::string UserTempFolder() { return OpenUserTempFolder().path(); }

std::string ProgramBaseName(const std::string& program_path) {
  const std::string name = NamePart(program_path);
  return name.substr(0, name.find('.'));
}

std::optional<std::string> MediaTargetName(const std::string& line) {
  std::string name = NamePart(line);
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
    return std::nullopt;
  return name;
}

Workspace Workspace::Acquire(const std::string& program_path) {
  const std::string base = ProgramBaseName(program_path);
  if (base.empty())
    throw Error("No workspace for the program \"" + program_path + "\": its name has no base part");
  DirHandle parent = OpenUserTempFolder();
  int retries = 0;
  for (int instance = 1; instance <= kMaxInstances;) {
    const std::string name = InstanceName(base, instance);
    bool created = false;
    auto dir = MakeChild(parent, name, created);
    if (dir) {
      CheckOwnFolder(*dir, true);
      if (!TryLock(*dir)) {
        if (errno != EWOULDBLOCK) throw Error("Cannot lock " + dir->path() + ": " + std::strerror(errno));
        ++instance;
        continue;
      }
      // Still linked there: another instance may have removed it meanwhile.
      if (parent.HoldsEntry(name, dir->fd())) {
        if (!created) RemoveContents(*dir);
        RemoveStaleSiblings(parent, base, instance);
        return Workspace(std::move(parent), std::move(*dir), name);
      }
    }
    if (++retries > kMaxRetries) throw Error("Cannot take the workspace " + parent.path() + name);
  }
  throw Error("Cannot take a workspace for \"" + base + "\" in " + parent.path() + ": " +
              std::to_string(kMaxInstances) + " instances are running");
}

void Workspace::Remove() {
  if (!dir_.IsOpen()) return;
  RemoveFolder(parent_, name_, dir_);
  dir_.Close();
  parent_.Close();
}

}  // namespace kv
