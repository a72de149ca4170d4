#pragma once

#include <optional>
#include <string>

#include "package/dir_handle.h"

namespace kv {

// The user's temporary directory: $XDG_RUNTIME_DIR when set, else a private
// folder inside $TMPDIR or /tmp: "kvsaver-<uid>" (created 0700 when missing)
// when it is the user's and 0700; when that name is taken (another user's
// folder, a symlink, a file, an open folder), the user's first
// "kvsaver-<uid>-<random>" folder, made when there is none, so that nobody
// can keep the user's screensavers from starting by taking the name first.
// Throws kv::Error, writing nothing, when $XDG_RUNTIME_DIR is a symlink, not
// a directory, not owned by the user or writable by others, or when the
// parent of the private folder lets others rename entries in it (group- or
// world-writable without the sticky bit, or owned by another user than the
// caller or root).
DirHandle OpenUserTempFolder();
std::string UserTempFolder();

// The program's base name: the file name of its path cut before its first ".".
std::string ProgramBaseName(const std::string& program_path);

// The file name a media list line unpacks to: its part after the last "\" or
// "/". No value when that is empty, ".", ".." or holds a NUL byte.
std::optional<std::string> MediaTargetName(const std::string& line);

// A workspace folder owned by this process through a lock on its
// descriptor. The first running instance of a program takes
// "<temp>/<base name>", a second one "<base name>.2", and so on. A workspace
// whose owner has gone (a killed show, a finished preview) is taken over:
// its own, stale files are removed first; stale siblings are removed.
class Workspace {
 public:
  // Throws kv::Error when the base name is empty, the temporary folder or a
  // workspace is refused as above, or too many instances run.
  static Workspace Acquire(const std::string& program_path);

  // Ends in "/".
  const std::string& path() const { return dir_.path(); }
  const DirHandle& dir() const { return dir_; }

  // Deletes the media files named by "KVFilenames.res", then "KVC.res",
  // "KVFiles.res", "KVFinal.res", "KVFilenames.res" and "KVGUI.wui", then the
  // folder itself, all through the descriptors, and gives up the workspace.
  // Missing files and a folder that still holds other files are passed over.
  // Does nothing the second time.
  void Remove();

  // Letting a Workspace go without Remove keeps its files (the preview does)
  // and frees it for the next instance.

 private:
  Workspace(DirHandle parent, DirHandle dir, std::string name)
      : parent_(std::move(parent)), dir_(std::move(dir)), name_(std::move(name)) {}
  DirHandle parent_;
  DirHandle dir_;
  std::string name_;
};

}  // namespace kv
