#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// Writes the fuzz input to this process's file for `tag` (the scene reader
// takes files, as the player does); "" when it cannot be written.
inline std::string WriteFuzzInput(const char* tag, const uint8_t* data, size_t size) {
  const std::string path = std::string("/tmp/kv_fuzz_") + tag + "_" + std::to_string(::getpid()) + ".kvp";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}
