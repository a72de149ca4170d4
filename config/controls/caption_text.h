#pragma once

// Captions with accelerators: "&New" shows "New" with N as its key; "&&"
// stands for one "&".

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The accelerator letter (upper case), if the caption has one.
std::optional<char> AcceleratorOf(std::string_view caption);

// The caption as shown, without its accelerator markers.
std::string DisplayedCaption(std::string_view caption);

}  // namespace kv
