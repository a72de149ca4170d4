/*
 * Finds the picture file inside a form's binary value, reads its size from its header and decodes
 * it to pixels. Locate strips an optional length-prefixed class name and an optional 32-bit size
 * field, and picks the format from the signature bytes that follow. ProbeFormPicture then reads
 * width and height from that format's header. DecodeFormPicture runs the same probe again and
 * passes the located byte range to the matching decoder, at the size DecodedSize picks from an
 * optional drawn size. PictureBudget is separate: a running pixel allowance that the caller takes
 * from.
 */
#include "config/form_picture.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "image/gif_decoder.h"
#include "image/icon_decoder.h"
#include "image/jpeg_codec.h"
#include "image/little_endian.h"
#include "image/metafile_header.h"

namespace kv {
namespace {

// Every message gets the same prefix, so when the form text reader wraps the error with the
// property name and line, the picture context is kept.
[[noreturn]] void Fail(const std::string& what) { throw Error("Picture: " + what); }

// Accepts only ASCII letters, digits and underscore. Unlike the reader's identifier test, bytes
// from 0x80 up are rejected.
bool IsIdentByte(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The tests run in a fixed order and the first match wins. Each test first checks that the file is
// long enough for the bytes it compares.
std::optional<FormPictureFormat> FormatBySignature(std::span<const uint8_t> file) {
  const uint8_t* p = file.data();
  const size_t n = file.size();
  if (n >= 2 && p[0] == 'B' && p[1] == 'M') return FormPictureFormat::Bmp;
  if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return FormPictureFormat::Jpeg;
  if (n >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0))
    return FormPictureFormat::Gif;
  // An icon or cursor directory header: a zero reserved word, a type word of 1 or 2, and a nonzero
  // image count.
  if (n >= 6 && ReadLe16(p) == 0 && (ReadLe16(p + 2) == 1 || ReadLe16(p + 2) == 2) && ReadLe16(p + 4) != 0)
    return FormPictureFormat::Ico;
  if (IsEmf(file.data(), file.size())) return FormPictureFormat::Emf;
  if (IsWmf(file.data(), file.size())) return FormPictureFormat::Wmf;
  return std::nullopt;
}

// The format a graphic class stores, for a value that holds no picture bytes.
std::optional<FormPictureFormat> FormatOfClass(std::string_view graphic_class) {
  if (graphic_class == "TBitmap") return FormPictureFormat::Bmp;
  if (graphic_class == "TJPEGImage") return FormPictureFormat::Jpeg;
  if (graphic_class == "TGIFImage") return FormPictureFormat::Gif;
  if (graphic_class == "TIcon") return FormPictureFormat::Ico;
  if (graphic_class == "TMetafile") return FormPictureFormat::Emf;
  return std::nullopt;
}

// The end of a leading length-prefixed class name ("\x07TBitmap"), or 0.
size_t ClassNameEnd(std::span<const uint8_t> data) {
  if (data.empty()) return 0;
  const size_t length = data[0];
  // The length must leave the name bytes inside the data. For "\x07TBitmap" (8 bytes), 7 < 8
  // passes and the function returns 8, the offset of what follows the name.
  if (length == 0 || length >= data.size()) return 0;
  // The name must start with a letter; any other first byte means the value has no class name.
  if (!((data[1] >= 'A' && data[1] <= 'Z') || (data[1] >= 'a' && data[1] <= 'z'))) return 0;
  for (size_t i = 1; i <= length; ++i) {
    if (!IsIdentByte(data[i])) return 0;
  }
  return 1 + length;
}

// A picture file at `start`, or after a 32-bit size there.
std::optional<FormPictureInfo> LocateFrom(std::span<const uint8_t> data, size_t start) {
  // Callers pass a start no larger than data.size(): either 0, or a class-name end that
  // ClassNameEnd keeps inside the data.
  const size_t left = data.size() - start;
  FormPictureInfo info;
  if (left >= 4) {
    // A signature found 4 bytes in is preferred over one at start itself, so a size prefix is
    // assumed whenever the bytes after it look like a picture file.
    if (const auto format = FormatBySignature(data.subspan(start + 4))) {
      const size_t size = ReadLe32(data.data() + start);
      // The size may be smaller than the rest of the value, in which case trailing bytes are
      // ignored, but never larger. With 100 bytes after the field, a size of 120 fails.
      if (size > left - 4) {
        Fail("the size field (" + std::to_string(size) + " bytes) is larger than the data (" +
             std::to_string(left - 4) + " bytes)");
      }
      info.format = *format;
      info.fileOffset = start + 4;
      info.fileSize = size;
      return info;
    }
  }
  if (const auto format = FormatBySignature(data.subspan(start))) {
    info.format = *format;
    info.fileOffset = start;
    // Without a size field, the file runs to the end of the value.
    info.fileSize = left;
    return info;
  }
  return std::nullopt;
}

// Where the picture file lies: after the class name (when there is one) and
// after a 32-bit size (when there is one).
FormPictureInfo Locate(std::span<const uint8_t> data) {
  // An empty value gives a default info with fileSize 0, which the probe and decode treat as no
  // picture.
  if (data.empty()) return {};
  if (const size_t class_end = ClassNameEnd(data)) {
    const std::string graphic_class(reinterpret_cast<const char*>(data.data()) + 1, class_end - 1);
    if (auto found = LocateFrom(data, class_end)) {
      found->graphicClass = graphic_class;
      return *found;
    }
    // A class with an empty picture: a zero size, or nothing at all.
    const size_t left = data.size() - class_end;
    const auto format = FormatOfClass(graphic_class);
    // Only a class this file knows may be empty. It must have either no bytes at all or exactly a
    // zero 32-bit size.
    if (format && (left == 0 || (left == 4 && ReadLe32(data.data() + class_end) == 0))) {
      FormPictureInfo info;
      info.graphicClass = graphic_class;
      info.format = *format;
      // The offset is placed at the very end with size 0, so later subspan calls stay inside the
      // data.
      info.fileOffset = data.size();
      return info;
    }
  }
  // Reached when there is no class name, or when the bytes after a name held no picture and were
  // not an empty one. The whole value is then tried as a file from offset 0.
  if (auto found = LocateFrom(data, 0)) return *found;
  Fail("unknown picture format");
}

void ReadBmpSize(std::span<const uint8_t> file, FormPictureInfo& info) {
  // 26 bytes cover the 14-byte file header plus the core-header fields read, which go up to offset
  // 26.
  if (file.size() < 26) Fail("bitmap header cut short");
  const uint32_t header = ReadLe32(file.data() + 14);
  // The header size at offset 14 must fit in the file. For a header of 40 or more, this also
  // guarantees at least 54 bytes, so the reads up to offset 34 stay inside.
  if (header < 12 || header > file.size() - 14) Fail("bitmap header cut short");
  int64_t width = 0;
  int64_t height = 0;
  uint32_t depth = 0;
  uint32_t compression = 0;
  if (header == 12) {
    width = ReadLe16(file.data() + 18);
    height = static_cast<int16_t>(ReadLe16(file.data() + 20));
    depth = ReadLe16(file.data() + 24);
  } else if (header >= 40) {
    width = static_cast<int32_t>(ReadLe32(file.data() + 18));
    height = static_cast<int32_t>(ReadLe32(file.data() + 22));
    depth = ReadLe16(file.data() + 28);
    compression = ReadLe32(file.data() + 30);
  } else {
    Fail("unsupported bitmap header size " + std::to_string(header));
  }
  // A negative height marks top-down rows; only its magnitude is kept.
  if (height < 0) height = -height;
  // height can exceed INT32_MAX only by negating INT32_MIN, which the int64 holds.
  if (width <= 0 || height == 0 || height > INT32_MAX) Fail("bad bitmap size");
  // Rows stored as they are must all be there.
  const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
  if (uncompressed && depth > 0 && depth <= 32) {
    const uint32_t pixel_offset = ReadLe32(file.data() + 10);
    // Rows are padded to 4 bytes. For example, width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
    // bytes per row.
    const uint64_t stride = (static_cast<uint64_t>(width) * depth + 31) / 32 * 4;
    // The offset check comes first so the subtraction cannot wrap. Dividing avoids multiplying
    // height by stride: 1000 pixel bytes at a 32-byte stride hold 31 rows, so a height of 32
    // fails.
    if (pixel_offset > file.size() || static_cast<uint64_t>(height) > (file.size() - pixel_offset) / stride) {
      Fail("bitmap pixel data cut short");
    }
  }
  info.width = static_cast<int32_t>(width);
  info.height = static_cast<int32_t>(height);
}

}  // namespace

const char* FormPictureFormatName(FormPictureFormat format) {
  switch (format) {
    case FormPictureFormat::Bmp:
      return "bmp";
    case FormPictureFormat::Jpeg:
      return "jpeg";
    case FormPictureFormat::Gif:
      return "gif";
    case FormPictureFormat::Ico:
      return "ico";
    case FormPictureFormat::Wmf:
      return "wmf";
    case FormPictureFormat::Emf:
      return "emf";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

FormPictureInfo ProbeFormPicture(std::span<const uint8_t> data) {
  FormPictureInfo info = Locate(data);
  // A known class with an empty picture keeps width and height 0, and no header is read.
  if (info.fileSize == 0) return info;
  const std::span<const uint8_t> file = data.subspan(info.fileOffset, info.fileSize);
  switch (info.format) {
    case FormPictureFormat::Bmp:
      ReadBmpSize(file, info);
      break;
    case FormPictureFormat::Jpeg: {
      const JpegSize size = ReadJpegSize(file.data(), file.size());
      info.width = size.width;
      info.height = size.height;
      break;
    }
    case FormPictureFormat::Gif:
      // The width and height are the 16-bit words at offsets 6 and 8, right after the 6-byte
      // signature, so 10 bytes hold both.
      if (file.size() < 10) Fail("GIF header cut short");
      info.width = static_cast<int32_t>(ReadLe16(file.data() + 6));
      info.height = static_cast<int32_t>(ReadLe16(file.data() + 8));
      break;
    case FormPictureFormat::Ico: {
      const IconSize icon = ReadIconSize(file.data(), file.size());
      info.width = icon.width;
      info.height = icon.height;
      break;
    }
    case FormPictureFormat::Wmf: {
      const MetafileSize size = ReadWmfSize(file.data(), file.size());
      info.width = size.width;
      info.height = size.height;
      break;
    }
    case FormPictureFormat::Emf: {
      const MetafileSize size = ReadEmfSize(file.data(), file.size());
      info.width = size.width;
      info.height = size.height;
      break;
    }
  }
  return info;
}

bool PictureBudget::Take(int64_t width, int64_t height) {
  // A negative side counts as 0 pixels.
  const int64_t pixels = std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0);
  // With 1,000,000 left, Take(800, 600) leaves 520,000. Take(800, 700) then wants 560,000, returns
  // false and leaves the budget unchanged.
  if (pixels > left_) return false;
  left_ -= pixels;
  return true;
}

PictureSize DecodedSize(const FormPictureInfo& info, std::optional<PictureSize> drawn) {
  const PictureSize own{info.width, info.height};
  // A missing drawn size, or one with a side of 0 or less, means the picture's own size.
  if (!drawn || drawn->width <= 0 || drawn->height <= 0) return own;
  switch (info.format) {
    case FormPictureFormat::Jpeg: {
      const JpegSize scaled = ScaledJpegSize({info.width, info.height}, drawn->width, drawn->height);
      return {scaled.width, scaled.height};
    }
    case FormPictureFormat::Wmf:
    case FormPictureFormat::Emf:
      // A metafile is rendered straight at the drawn size.
      return *drawn;
    default:
      return own;
  }
}

FormPicture DecodeFormPicture(std::span<const uint8_t> data, const MetafileRenderer* metafiles,
                              std::optional<PictureSize> drawn) {
  FormPicture picture;
  picture.info = ProbeFormPicture(data);
  const FormPictureInfo& info = picture.info;
  // An empty picture returns with empty pixels and the probed info.
  if (info.fileSize == 0) return picture;
  const std::span<const uint8_t> file = data.subspan(info.fileOffset, info.fileSize);
  switch (info.format) {
    case FormPictureFormat::Bmp:
      picture.pixels = DecodeBmp(file.data(), file.size());
      break;
    case FormPictureFormat::Jpeg:
      // With a drawn size, the JPEG is decoded at the covering reduced size instead of full size.
      // If that size has a nonpositive side, DecodedSize gives the own size.
      if (drawn) {
        const PictureSize size = DecodedSize(info, drawn);
        DecodeJpegCovering(file, size.width, size.height, picture.pixels);
      } else {
        DecodeJpeg(file, picture.pixels);
      }
      break;
    case FormPictureFormat::Gif:
      picture.pixels = DecodeGif(file.data(), file.size(), GifTransparency::Keep);
      break;
    case FormPictureFormat::Ico:
      picture.pixels = DecodeIcon(file.data(), file.size());
      break;
    case FormPictureFormat::Wmf:
    case FormPictureFormat::Emf:
      // Without a renderer the pixels stay empty, while info still holds the probed size.
      if (metafiles) {
        const PictureSize size = DecodedSize(info, drawn);
        picture.pixels = metafiles->Render(info.format, file, size.width, size.height);
      }
      break;
  }
  return picture;
}

}  // namespace kv
