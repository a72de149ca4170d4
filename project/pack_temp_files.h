#pragma once

#include <string>
#include <vector>

#include "package/dir_handle.h"

namespace kv {

// The three temporary files a settings pack is split into:
// "KV<stem>~1.tmp" .. "~3.tmp" in "folder", each created new and locked
// by this process while it lives, then removed. When a name is taken by a
// live process, a number after the stem makes the next attempt; a file whose
// owner has gone (its lock is free) is reclaimed.
class PackTempFiles {
 public:
  // Throws kv::Error when the files cannot be created.
  PackTempFiles(const DirHandle& folder, const std::string& stem);
  ~PackTempFiles();
  PackTempFiles(const PackTempFiles&) = delete;
  PackTempFiles& operator=(const PackTempFiles&) = delete;

  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<int>& Fds() const { return fds_; }
  // The whole content of file i.
  std::string Read(size_t i) const;

 private:
  void Clear();
  const DirHandle& folder_;
  std::vector<std::string> names_;  // names in the folder
  std::vector<int> fds_;            // open, read-write, locked
};

}  // namespace kv
