#pragma once

#include <string>
#include <string_view>

namespace kv::xss {

// Freedesktop desktop entries (Desktop Entry Specification 1.5).

// A string value: "\" doubled; line breaks, tabs and CRs as "\n", "\t", "\r";
// a leading blank as "\s".
std::string DesktopString(std::string_view text);

// One argument of an Exec value, before the string escapes: double-quoted
// when it holds a reserved character ("\"", "`", "$" and "\" escaped inside
// the quotes), "%" doubled.
std::string DesktopExecArgument(std::string_view argument);

// An application entry named `name` that runs `program` with `argument`.
std::string ApplicationEntry(std::string_view name, std::string_view comment, std::string_view program,
                             std::string_view argument, std::string_view icon);

}  // namespace kv::xss
