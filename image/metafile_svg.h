#pragma once

// Windows and enhanced metafiles converted to SVG documents, for a renderer
// that draws SVG.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kv {

enum class MetafileKind { Wmf, Emf };

// An SVG document of the metafile at the given size in pixels. Throws
// kv::Error("Metafile: ...") when it cannot be converted.
std::string MetafileToSvg(MetafileKind kind, const uint8_t* data, size_t size, int32_t width, int32_t height);

}  // namespace kv
