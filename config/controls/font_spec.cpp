/*
 * Turns a form font height into the em size in pixels.
 */
#include "config/controls/font_spec.h"

namespace kv {

int32_t FontPixelSize(const FontSpec& font) {
  if (font.height < 0) return -font.height;
  if (font.height == 0) return 11;
  // A cell height of 16 gives 14.
  return font.height - font.height / 8;
}

}  // namespace kv
