#pragma once

// A private scratch folder for a fuzz target, and checks on what it holds.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace kv::fuzz {

// A fresh folder (in memory when /dev/shm is there), ending in "/".
inline std::string MakeScratch(const char* name) {
  struct stat st;
  std::string pattern = std::string(::stat("/dev/shm", &st) == 0 ? "/dev/shm/" : "/tmp/") + name + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern + "/";
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

// Aborts (a finding) when "folder" holds anything.
inline void CheckEmpty(const std::string& folder, const char* what) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::fprintf(stderr, "%s left %s%s behind\n", what, folder.c_str(), name.c_str());
    std::abort();
  }
  ::closedir(dir);
}

}  // namespace kv::fuzz
