#pragma once

#include <string>
#include <string_view>

namespace kv {

// A title from a file name (UTF-8): without its folder and extension,
// underscores and runs of blanks as one blank, trimmed ("2023_07_Lake
// Zurich.jpeg" -> "2023 07 Lake Zurich").
std::string TitleFromFileName(std::string_view file_name);

}  // namespace kv
