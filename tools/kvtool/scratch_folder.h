/*
 * Creates a uniquely named temporary folder for one kvtool command and deletes it, with everything
 * in it, when the object is destroyed.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "base/error.h"
#include "package/workspace.h"

namespace kv::tool {

// A private folder in the user's temporary directory, removed with its files.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& command) {
    // mkdtemp replaces the trailing XXXXXX in place, so after the call `pattern` holds the name of
    // the folder it created.
    std::string pattern = UserTempFolder() + "kvtool-" + command + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw Error("kvtool " + command + ": cannot create a temporary folder");
    path_ = pattern + "/";
  }
  ~ScratchFolder() {
    // The error_code overload keeps the destructor from throwing when the removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is deleted so that only one object ever removes the folder.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kv::tool
