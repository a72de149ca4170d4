#pragma once

// Pictures stored in form texts (Picture.Data, Glyph.Data, ButtonUp.Data ...)
// decoded for drawing.

#include <QImage>

#include "config/form_object.h"

namespace kv {

struct DesignPicture {
  QImage image;  // ARGB32 premultiplied; null when the property holds no picture
  // Bitmaps draw their bottom-left colour transparent when asked to.
  bool bitmap = false;
};

// A picture property's bytes (an optional graphic class name and size, then
// the picture file). Throws kv::Error when the data cannot be decoded.
DesignPicture DecodePictureProperty(const FormProperty& property);

// The picture with its bottom-left colour made transparent (bitmaps only;
// other pictures come back as they are).
QImage WithTransparency(const DesignPicture& picture);

}  // namespace kv
