/*
 * Tells a kvsaver runtime apart from other programs. A file counts only when it starts with the
 * ELF magic and holds the signature text anywhere after it. The signature is rebuilt at run time
 * from bytes stored one below their characters.
 */
#include "package/runtime_image.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace kv {

std::string RuntimeSignature() {
  // Kept with each byte minus one, so that only the runtime holds the text.
  constexpr unsigned char kShifted[] = {'k' - 1, 'v' - 1, 's' - 1, 'a' - 1, 'v' - 1, 'e' - 1, 'r' - 1,
                                        '-' - 1, 'r' - 1, 'u' - 1, 'n' - 1, 't' - 1, 'i' - 1, 'm' - 1,
                                        'e' - 1, '-' - 1, 'i' - 1, 'm' - 1, 'a' - 1, 'g' - 1, 'e' - 1};
  std::string text;
  for (const unsigned char c : kShifted) text.push_back(static_cast<char>(c + 1));
  return text;
}

bool IsRuntimeImage(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  char magic[4];
  if (std::fread(magic, 1, 4, file.get()) != 4 || std::memcmp(magic, "\x7F" "ELF", 4) != 0) return false;
  const std::string signature = RuntimeSignature();
  // Each block is searched together with the tail of the one before it.
  constexpr size_t kBlock = 64 * 1024;
  // Room for signature.size() - 1 bytes carried over from the previous block in front of each new
  // read, so a signature split across two blocks is still found.
  std::vector<char> buffer(signature.size() - 1 + kBlock);
  size_t kept = 0;
  for (;;) {
    const size_t n = std::fread(buffer.data() + kept, 1, kBlock, file.get());
    // A read of zero bytes, at end of file or on a read error, ends the search with no match.
    if (n == 0) return false;
    const std::string_view window(buffer.data(), kept + n);
    if (window.find(signature) != std::string_view::npos) return true;
    // For the 21-character signature, 20 bytes carry over. When the window is shorter than that,
    // all of it is kept.
    kept = std::min(window.size(), signature.size() - 1);
    std::memmove(buffer.data(), buffer.data() + window.size() - kept, kept);
  }
}

}  // namespace kv
