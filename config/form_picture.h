#pragma once

// Pictures held by the binary values of form texts (Picture.Data, Glyph.Data,
// ButtonUp.Data ...): an optional length-prefixed graphic class name, an
// optional 32-bit size, then the bytes of a picture file. The format is told
// by the file's own signature.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/bitmap32.h"

namespace kv {

enum class FormPictureFormat { Bmp, Jpeg, Gif, Ico, Wmf, Emf };

// "bmp", "jpeg", "gif", "ico", "wmf", "emf".
const char* FormPictureFormatName(FormPictureFormat format);

struct FormPictureInfo {
  std::string graphicClass;  // "TBitmap", "TJPEGImage" ...; empty when the value has none
  FormPictureFormat format = FormPictureFormat::Bmp;
  int32_t width = 0;
  int32_t height = 0;
  size_t fileOffset = 0;  // the picture file inside the value
  size_t fileSize = 0;

  // A bitmap's bottom-left pixel decides its transparent colour where the
  // control draws it transparently; other formats carry their own.
  bool IsBitmap() const { return format == FormPictureFormat::Bmp; }
};

// Draws a metafile at the given size (implemented where a renderer exists).
class MetafileRenderer {
 public:
  virtual ~MetafileRenderer() = default;
  // Throws kv::Error when the metafile cannot be drawn.
  virtual Bitmap32 Render(FormPictureFormat format, std::span<const uint8_t> file, int32_t width,
                          int32_t height) const = 0;
};

struct FormPicture {
  FormPictureInfo info;
  // 0xAARRGGBB; icons keep their transparent pixels (alpha 0). Empty for a
  // metafile when no renderer was given.
  Bitmap32 pixels;
};

// The pixels one window's pictures may take together (each picture also
// keeps the per-picture cap): a set of pictures that are each allowed can
// still not take the memory of the machine.
class PictureBudget {
 public:
  explicit PictureBudget(int64_t pixels) : left_(pixels) {}
  // Takes the pixels of a width x height picture; false (and nothing taken)
  // when they are more than what is left.
  bool Take(int64_t width, int64_t height);
  int64_t Left() const { return left_; }

 private:
  int64_t left_;
};

// Finds the picture file and reads its size from its header. Throws
// kv::Error for an unknown format, a size field larger than the data or a
// damaged header; never reads outside `data`.
FormPictureInfo ProbeFormPicture(std::span<const uint8_t> data);

struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The size DecodeFormPicture gives a picture drawn at `drawn` (none: at its
// own size): a JPEG picture at the smallest of the decoder's scales that
// still covers it, a metafile at it, other formats at their own size.
PictureSize DecodedSize(const FormPictureInfo& info, std::optional<PictureSize> drawn);

// Probes and decodes the picture at DecodedSize(its info, drawn). Throws
// kv::Error when it cannot be decoded.
FormPicture DecodeFormPicture(std::span<const uint8_t> data, const MetafileRenderer* metafiles = nullptr,
                              std::optional<PictureSize> drawn = std::nullopt);

}  // namespace kv
