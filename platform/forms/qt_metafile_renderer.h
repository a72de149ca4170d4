#pragma once

// Draws Windows and enhanced metafiles with QPainter: the records simple
// drawings use (extents, pens, brushes, fonts, lines, rectangles, ellipses,
// polygons, text and stretched bitmaps). Other records are skipped.

#include "config/form_picture.h"

namespace kv {

class QtMetafileRenderer final : public MetafileRenderer {
 public:
  // The metafile's picture at width x height on a transparent background.
  // Throws kv::Error when a record runs past the file.
  Bitmap32 Render(FormPictureFormat format, std::span<const uint8_t> file, int32_t width,
                  int32_t height) const override;
};

}  // namespace kv
