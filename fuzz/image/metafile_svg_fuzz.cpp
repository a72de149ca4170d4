// Converts arbitrary bytes that look like a Windows or enhanced metafile to SVG.
#include <cstddef>
#include <cstdint>

#include "base/error.h"
#include "image/metafile_header.h"
#include "image/metafile_svg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    if (kv::IsEmf(data, size)) {
      const kv::MetafileSize picture = kv::ReadEmfSize(data, size);
      if (picture.width < 2000 && picture.height < 2000) {
        kv::MetafileToSvg(kv::MetafileKind::Emf, data, size, picture.width, picture.height);
      }
    } else if (kv::IsWmf(data, size)) {
      kv::MetafileToSvg(kv::MetafileKind::Wmf, data, size, 100, 50);
    }
  } catch (const kv::Error&) {
  }
  return 0;
}
