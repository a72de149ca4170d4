#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::tool {

// Walks a command's arguments: `while (c.Next())`, then `c.Arg()` is the
// current one and `c.Value()` takes the one after it as the option's value.
class OptionCursor {
 public:
  explicit OptionCursor(const std::vector<std::string>& args) : args_(args) {}
  bool Next() { return ++index_ < args_.size(); }
  const std::string& Arg() const { return args_[index_]; }
  // Throws UsageError "<option> needs a value" at the end of the arguments.
  const std::string& Value();
  // Whether the current argument looks like an option ("-x", "--xx").
  bool IsOption() const { return !Arg().empty() && Arg()[0] == '-'; }

 private:
  const std::vector<std::string>& args_;
  size_t index_ = static_cast<size_t>(-1);
};

// A decimal whole number from lo to hi, or UsageError
// "<name> must be a whole number from <lo> to <hi>, not '<text>'".
int64_t WholeOption(const std::string& name, const std::string& text, int64_t lo, int64_t hi);

}  // namespace kv::tool
