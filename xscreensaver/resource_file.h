#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::xss {

// The user's xscreensaver preferences file (~/.xscreensaver) read by the
// rules of xscreensaver's own reader:
// - a physical line whose last character before the newline is "\" (and
//   which, with what came before, is longer than two characters) goes on
//   with the next line; the "\" and the newline are dropped;
// - then every "\" takes the next character: "\n", "\r", "\t" are a line
//   break, carriage return, tab; "\x" is x for any other x ("\" at the very
//   end ends the text);
// - blanks, tabs, CRs and line breaks around the result are stripped; empty
//   results and those starting with "#", "!" or ";" are comments;
// - the key is everything before the first ":" (not stripped), the value
//   everything after it, stripped. The last resource of a name wins; names
//   are compared without regard to case.

struct Resource {
  std::string key;
  std::string value;
  size_t first_line = 0;  // its physical lines [first_line, end_line)
  size_t end_line = 0;
};

struct ResourceFile {
  std::vector<std::string> lines;  // physical lines without their "\n"
  bool final_newline = true;       // whether the last line has its "\n"
  std::vector<Resource> resources;
  // Where lines may be added: the end, or the first line of a last logical
  // line that reaches the end of the text without a closing line break
  // (anything after it would become part of it).
  size_t append_line = 0;
};

// Lines [from, to) of the file as they were, with their line breaks.
std::string JoinLines(const ResourceFile& file, size_t from, size_t to);

ResourceFile ReadResourceFile(std::string_view text);

// The last resource named `key`, if any.
const Resource* FindResource(const ResourceFile& file, std::string_view key);

// `text` written so that the reader gives it back exactly, as the middle of
// a value: "\" doubled, line breaks, tabs and CRs as escapes. (Blanks at the
// start or end of a whole value are stripped by the reader all the same.)
std::string EscapeResourceText(std::string_view text);

}  // namespace kv::xss
