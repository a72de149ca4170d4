#pragma once

// Captions with accelerators: "&New" shows "New" with N as its key; "&&"
// stands for one "&".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The accelerator letter (upper case), if the caption has one.
std::optional<char> AcceleratorOf(std::string_view caption);

// The caption as shown, without its accelerator markers.
std::string DisplayedCaption(std::string_view caption);

// The longest title handed to the window system: a caption of megabytes
// would pass the X server's request limit and break the connection.
inline constexpr size_t kMaxWindowTitleLength = 1024;

// A window or application title: the caption's first kMaxWindowTitleLength
// characters.
std::string_view WindowTitle(std::string_view caption);

}  // namespace kv
