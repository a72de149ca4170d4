/*
 * Helpers for parsing command arguments: Value consumes the argument after the current one, and
 * WholeOption turns text into a bounded integer or throws a UsageError.
 */
#include "tools/kvtool/command_options.h"

#include <cctype>
#include <exception>

#include "tools/kvtool/command_registry.h"

namespace kv::tool {

const std::string& OptionCursor::Value() {
  // Advancing index_ here means the next Next() call skips the value.
  if (index_ + 1 >= args_.size()) throw UsageError{Arg() + " needs a value"};
  return args_[++index_];
}

int64_t WholeOption(const std::string& name, const std::string& text, int64_t lo, int64_t hi) {
  size_t used = 0;
  long long value = 0;
  // Requiring a digit or '-' first refuses leading spaces and '+', both of which stoll would
  // accept. Overflow or a bare "-" makes stoll throw, and trailing text such as "12abc" leaves
  // used short of the text size.
  const bool starts_like_number =
      !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-');
  if (starts_like_number) {
    try {
      value = std::stoll(text, &used, 10);
    } catch (const std::exception&) {
      used = 0;
    }
  }
  if (used == 0 || used != text.size() || value < lo || value > hi) {
    throw UsageError{name + " must be a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not '" + text + "'"};
  }
  return value;
}

}  // namespace kv::tool
