#pragma once

// Pictures stored in form texts (Picture.Data, Glyph.Data, ButtonUp.Data ...)
// decoded for drawing.

#include <QImage>

#include "config/form_object.h"
#include "config/form_picture.h"

namespace kv {

struct DesignPicture {
  QImage image;  // ARGB32 premultiplied; null when the property holds no picture
  // Bitmaps draw their bottom-left colour transparent when asked to.
  bool bitmap = false;
};

// A picture property's bytes (an optional graphic class name and size, then
// the picture file). Throws kv::Error when the data cannot be decoded. A
// picture whose pixels the window's budget no longer holds is left out (a
// null image), named on stderr. `drawn`: the size it is drawn at, which
// JPEG pictures and metafiles are decoded for (DecodedSize).
DesignPicture DecodePictureProperty(const FormProperty& property, PictureBudget& budget,
                                    std::optional<PictureSize> drawn = std::nullopt);

// What one window's pictures may take together: 2^26 pixels (256 MB).
PictureBudget WindowPictureBudget();

// The picture with its bottom-left colour made transparent (bitmaps only;
// other pictures come back as they are).
QImage WithTransparency(const DesignPicture& picture);

}  // namespace kv
