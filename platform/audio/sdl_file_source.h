#pragma once

#include <string>

struct SDL_RWops;

namespace kv {

// An SDL read stream over `path` when it is a regular file (see
// RegularFile: a FIFO never blocks the open). nullptr with SDL's error text
// set otherwise; SDL_mixer's loaders report a null stream as a failure.
SDL_RWops* OpenSdlFileSource(const std::string& path);

}  // namespace kv
