#pragma once

// Seed corpora are made by code: each seed maker writes its files into the
// folder named on its command line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kv::fuzz {

inline bool WriteSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline bool WriteSeed(const std::string& folder, const std::string& name, const std::string& text) {
  return WriteSeed(folder, name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace kv::fuzz
