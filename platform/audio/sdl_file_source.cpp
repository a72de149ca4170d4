/*
 * Opens a path through RegularFile and wraps it as an SDL stream, leaving SDL's error text set on
 * failure.
 */
#include "platform/audio/sdl_file_source.h"

#include <SDL.h>

#include <cstdio>

#include "base/regular_file.h"

namespace kv {

SDL_RWops* OpenSdlFileSource(const std::string& path) {
  RegularFile file(path);
  if (!file.IsOpen()) {
    SDL_SetError("Couldn't open %s: %s", path.c_str(), file.Reason().c_str());
    return nullptr;
  }
  std::FILE* stream = file.ReleaseAsStream();
  if (stream == nullptr) {
    SDL_SetError("Couldn't open %s", path.c_str());
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
  // No stream took ownership of the FILE, so it is closed here.
  if (source == nullptr) std::fclose(stream);
  return source;
}

}  // namespace kv
