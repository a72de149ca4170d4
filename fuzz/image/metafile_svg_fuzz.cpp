// Converts arbitrary bytes that look like a Windows or enhanced metafile to SVG.
#include <cstdint>
#include <span>

#include "base/error.h"
#include "image/metafile_header.h"
#include "image/metafile_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  try {
    if (kv::IsEmf(file)) {
      const kv::MetafileSize picture = kv::ReadEmfSize(file);
      if (picture.width < 2000 && picture.height < 2000) {
        kv::MetafileToSvg(kv::MetafileKind::Emf, file, picture.width, picture.height);
      }
    } else if (kv::IsWmf(file)) {
      kv::MetafileToSvg(kv::MetafileKind::Wmf, file, 100, 50);
    }
  } catch (const kv::Error&) {
  }
  return 0;
}
