#include "xscreensaver/desktop_entry.h"

namespace kv::xss {

std::string DesktopString(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case ' ': out += i == 0 ? "\\s" : " "; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string DesktopExecArgument(std::string_view argument) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
  std::string out = quote ? "\"" : "";
  for (const char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out.push_back('\\');
    out += c == '%' ? std::string("%%") : std::string(1, c);
  }
  return out + (quote ? "\"" : "");
}

std::string ApplicationEntry(std::string_view name, std::string_view comment, std::string_view program,
                             std::string_view argument, std::string_view icon) {
  const std::string exec = DesktopExecArgument(program) + " " + DesktopExecArgument(argument);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.5\n"
         "Name=" + DesktopString(name) + "\n"
         "Comment=" + DesktopString(comment) + "\n"
         "Exec=" + DesktopString(exec) + "\n"
         "Icon=" + DesktopString(icon) + "\n"
         "Terminal=false\n"
         "Categories=Settings;DesktopSettings;\n";
}

}  // namespace kv::xss
