#include "platform/forms/design_picture.h"

#include <cstring>

#include "base/error.h"
#include "base/text.h"
#include "config/controls/property_values.h"
#include "image/bmp_codec.h"
#include "image/gif_decoder.h"
#include "image/jpeg_codec.h"

namespace kv {
namespace {

QImage ToQImage(const Bitmap32& picture, bool has_alpha) {
  QImage image(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
               picture.Stride() * 4, has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

uint32_t ReadSize(const uint8_t* data, size_t size) {
  if (size < 4) throw Error("Picture data: too short");
  uint32_t value = 0;
  std::memcpy(&value, data, 4);
  return value;
}

// A bitmap stream as a TBitmap writes it: its size, then the bitmap file.
DesignPicture DecodeSizedBitmap(const uint8_t* data, size_t size) {
  const uint32_t length = ReadSize(data, size);
  if (length > size - 4) throw Error("Picture data: bitmap larger than its data");
  DesignPicture picture;
  if (length == 0) return picture;
  picture.image = ToQImage(DecodeBmp(data + 4, length), false);
  picture.bitmap = true;
  return picture;
}

const std::vector<uint8_t>& BytesOf(const FormProperty& property) {
  if (property.value.kind != FormValue::Kind::Binary) ThrowInvalidValue(property);
  return property.value.bytes;
}

}  // namespace

DesignPicture DecodePictureProperty(const FormProperty& property) {
  const auto& bytes = BytesOf(property);
  if (bytes.empty()) return {};
  const size_t name_length = bytes[0];
  if (name_length + 1 > bytes.size()) throw Error("Picture data: damaged class name");
  const std::string class_name(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(name_length));
  const uint8_t* data = bytes.data() + 1 + name_length;
  const size_t size = bytes.size() - 1 - name_length;
  DesignPicture picture;
  if (SameText(class_name, "TBitmap")) return DecodeSizedBitmap(data, size);
  if (SameText(class_name, "TJPEGImage")) {
    const uint32_t length = ReadSize(data, size);
    if (length > size - 4) throw Error("Picture data: JPEG larger than its data");
    Bitmap32 decoded;
    DecodeJpeg(data + 4, length, decoded);
    picture.image = ToQImage(decoded, false);
  } else if (SameText(class_name, "TGIFImage")) {
    picture.image = ToQImage(DecodeGif(data, size), true);
  } else {
    // Icons and metafiles through the toolkit's readers.
    picture.image = QImage::fromData(data, static_cast<int>(size)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.image.isNull()) throw Error("Picture data: cannot read a " + class_name);
  }
  return picture;
}

DesignPicture DecodeBitmapProperty(const FormProperty& property) {
  const auto& bytes = BytesOf(property);
  return DecodeSizedBitmap(bytes.data(), bytes.size());
}

QImage WithTransparency(const DesignPicture& picture) {
  if (!picture.bitmap || picture.image.isNull()) return picture.image;
  QImage image = picture.image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] == key) row[x] = 0;
    }
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace kv
