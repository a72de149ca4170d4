#pragma once

// Windows and enhanced metafiles converted to SVG documents, for a renderer
// that draws SVG.

#include <cstdint>
#include <span>
#include <string>

#include "config/form_picture.h"

namespace kv {

// An SVG document of the metafile (`format` Wmf or Emf) at the given size in
// pixels. Throws kv::Error("Metafile: ...") when it cannot be converted.
std::string MetafileToSvg(FormPictureFormat format, std::span<const uint8_t> file, int32_t width,
                          int32_t height);

}  // namespace kv
