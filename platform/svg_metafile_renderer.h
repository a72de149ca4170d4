#pragma once

// Draws metafiles through their SVG form with Qt SVG.

#include "config/form_picture.h"

namespace kv {

class SvgMetafileRenderer : public MetafileRenderer {
 public:
  // Transparent where the metafile draws nothing.
  Bitmap32 Render(FormPictureFormat format, std::span<const uint8_t> file, int32_t width,
                  int32_t height) const override;
};

}  // namespace kv
