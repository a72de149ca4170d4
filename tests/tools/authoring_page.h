#pragma once

// The example files of docs/AUTHORING.md: each fenced block that follows an
// "<!-- example: NAME -->" line, with its name.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kv::testing {

inline std::vector<std::pair<std::string, std::string>> ExampleFiles(const std::string& page) {
  std::vector<std::pair<std::string, std::string>> files;
  std::istringstream in(page);
  std::string line, name, content;
  enum { kText, kBeforeFence, kInFence } state = kText;
  while (std::getline(in, line)) {
    if (state == kText && line.starts_with("<!-- example: ")) {
      name = line.substr(14, line.find(" -->") - 14);
      state = kBeforeFence;
    } else if (state == kBeforeFence && line.starts_with("```")) {
      content.clear();
      state = kInFence;
    } else if (state == kInFence && line == "```") {
      files.emplace_back(name, content);
      state = kText;
    } else if (state == kInFence) {
      content += line + "\n";
    }
  }
  return files;
}

}  // namespace kv::testing
