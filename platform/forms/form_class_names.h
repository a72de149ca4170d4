#pragma once

// The classes a form text may create, in their canonical spelling.

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The canonical name of a class written in a form text (matched without
// regard to case); no value for a class outside the eighteen.
std::optional<std::string> CanonicalClassName(std::string_view written);

// The window classes (TForm and the configuration window class).
bool IsWindowClass(std::string_view canonical);

}  // namespace kv
