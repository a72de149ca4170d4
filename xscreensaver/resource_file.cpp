/*
 * Parses xscreensaver resource text into physical lines and logical resources, where each resource
 * records the range of physical lines it came from. JoinLines rebuilds any range of lines byte for
 * byte, keeping the file's last-line-break state, so edits can splice around a resource.
 * FindResource picks the last resource whose key SameText matches. EscapeResourceText writes the
 * backslash, \n, \r and \t escapes that Unescape reads.
 */
#include "xscreensaver/resource_file.h"

#include "base/text.h"

namespace kv::xss {
namespace {

bool IsStripped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Strip(std::string_view text) {
  while (!text.empty() && IsStripped(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsStripped(text.back())) text.remove_suffix(1);
  return text;
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    // A lone backslash at the end is dropped.
    if (i + 1 == text.size()) break;
    const char next = text[++i];
    // Any other escaped character stands for itself, so "\q" becomes "q".
    out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next);
  }
  return out;
}

}  // namespace

ResourceFile ReadResourceFile(std::string_view text) {
  ResourceFile file;
  std::vector<bool> ends_with_newline;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    const bool newline = end != std::string_view::npos;
    if (!newline) end = text.size();
    file.lines.emplace_back(text.substr(start, end - start));
    ends_with_newline.push_back(newline);
    start = end + 1;
  }
  // A NUL ends what the reader sees of a physical line.
  auto physical = [&](size_t i) {
    std::string line = file.lines[i];
    line = line.substr(0, line.find('\0'));
    // A line cut short by a NUL gets no line break back, so the loop below joins it to the next
    // physical line.
    if (ends_with_newline[i] && line.size() == file.lines[i].size()) line.push_back('\n');
    return line;
  };
  // Empty text counts as ending in a line break.
  file.final_newline = ends_with_newline.empty() || ends_with_newline.back();
  file.append_line = file.lines.size();
  for (size_t i = 0; i < file.lines.size();) {
    const size_t first = i;
    std::string buffer = physical(i++);
    // Reading continues while the buffer lacks a final line break or ends in backslash plus line
    // break. That pair is removed before the next line is added. Buffers of two characters or
    // fewer stop the loop.
    while (buffer.size() > 2 && (buffer.back() != '\n' || buffer[buffer.size() - 2] == '\\')) {
      if (buffer[buffer.size() - 2] == '\\') buffer.resize(buffer.size() - 2);
      if (i == file.lines.size()) {
        // A continuation that runs past the last line leaves the resource open, so insertions go
        // before it.
        file.append_line = first;
        break;
      }
      buffer += physical(i++);
    }
    // A last line without a line break also counts as open.
    if (i == file.lines.size() && !file.final_newline) file.append_line = first;
    const std::string logical = Unescape(buffer);
    const std::string_view line = Strip(logical);
    if (line.empty() || line.front() == '#' || line.front() == '!' || line.front() == ';') continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // Each resource stores its key, its stripped value, its first physical line and one past its
    // last.
    file.resources.push_back({std::string(line.substr(0, colon)), std::string(Strip(line.substr(colon + 1))), first, i});
  }
  return file;
}

std::string JoinLines(const ResourceFile& file, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    out += file.lines[i];
    // Every line gets a line break except the file's last line when the file had none.
    if (i + 1 < file.lines.size() || file.final_newline) out += '\n';
  }
  return out;
}

const Resource* FindResource(const ResourceFile& file, std::string_view key) {
  // The search runs from the back, so when a key is set more than once the last setting wins.
  for (auto it = file.resources.rbegin(); it != file.resources.rend(); ++it) {
    if (SameText(it->key, key)) return &*it;
  }
  return nullptr;
}

std::string EscapeResourceText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace kv::xss
