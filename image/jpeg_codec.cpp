#include "image/jpeg_codec.h"

#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <optional>

#include "base/error.h"
#include "image/jpeg_error.h"
#include "image/picture_limits.h"

namespace kv {
namespace {

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

// The message number for the handle's last error. Errors of the wrapper
// itself (no decoder message) count as "not a JPEG file", which is what the
// decoder reports for data that does not start a JPEG stream.
[[noreturn]] void ThrowJpegError(void* handle) {
  int32_t code = JpegMessageCode(tjGetErrorStr2(handle));
  if (code < 0) code = JpegMessageCode("Not a JPEG file: starts with 0x00 0x00");
  throw Error(JpegErrorText(code));
}

TjHandle NewDecoder() {
  TjHandle handle(tjInitDecompress());
  if (!handle) throw Error("JPEG decoder could not start");
  return handle;
}

// An empty stream reads as an end-of-image marker, as the decoder's own
// source manager supplies one when the data runs out.
const unsigned char* StreamData(const uint8_t* data, size_t& size) {
  static const unsigned char kEmpty[] = {0xFF, 0xD9};
  if (size == 0 || data == nullptr) {
    size = sizeof(kEmpty);
    return kEmpty;
  }
  return data;
}

struct StreamHeader {
  JpegSize size;
  int colorspace = TJCS_YCbCr;
};

StreamHeader Header(void* handle, const unsigned char* data, size_t size) {
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(handle, data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colorspace) != 0) {
    ThrowJpegError(handle);
  }
  // Tables without a frame (a stream cut short before its image) are
  // accepted by the header call as a 0 x 0 picture; a picture needs a frame.
  if (width <= 0 || height <= 0) throw Error(JpegErrorText(JpegMessageCode("JPEG datastream contains no image")));
  return {{width, height}, colorspace};
}

// Whether an APP14 "Adobe" segment precedes the first scan. Its writers
// store CMYK inverted (0 is full ink), which is how such streams are read.
bool HasAdobeMarker(const unsigned char* data, size_t size) {
  size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return false;
    const unsigned char marker = data[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;
    const size_t length = (size_t{data[at + 2]} << 8) | data[at + 3];
    if (length < 2) return false;
    if (marker == 0xEE && length >= 7 && at + 9 <= size && std::memcmp(data + at + 4, "Adobe", 5) == 0) return true;
    at += 2 + length;
  }
  return false;
}

// CMYK bytes in place to opaque 0xFFRRGGBB, with no colour profile: each
// channel is the paper's white less its ink, darkened by the black ink.
void CmykToRgb(Bitmap32& picture, bool inverted) {
  for (int32_t y = 0; y < picture.Height(); ++y) {
    uint32_t* row = picture.Row(y);
    auto* bytes = reinterpret_cast<const uint8_t*>(row);
    for (int32_t x = 0; x < picture.Width(); ++x) {
      uint32_t c = bytes[4 * x];
      uint32_t m = bytes[4 * x + 1];
      uint32_t yellow = bytes[4 * x + 2];
      uint32_t k = bytes[4 * x + 3];
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        yellow = 255 - yellow;
        k = 255 - k;
      }
      const auto channel = [k](uint32_t v) { return (v * k + 127) / 255; };
      row[x] = 0xFF000000u | channel(c) << 16 | channel(m) << 8 | channel(yellow);
    }
  }
}

}  // namespace

JpegSize ReadJpegSize(const uint8_t* data, size_t size) {
  TjHandle handle = NewDecoder();
  const unsigned char* stream = StreamData(data, size);
  return Header(handle.get(), stream, size).size;
}

JpegSize ScaledJpegSize(JpegSize full, int32_t width, int32_t height) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  JpegSize best = full;
  for (int i = 0; i < count; ++i) {
    const tjscalingfactor factor = factors[i];
    if (factor.num > factor.denom) continue;
    const JpegSize scaled{TJSCALED(full.width, factor), TJSCALED(full.height, factor)};
    if (scaled.width >= width && scaled.height >= height &&
        static_cast<int64_t>(scaled.width) * scaled.height < static_cast<int64_t>(best.width) * best.height) {
      best = scaled;
    }
  }
  return best;
}

namespace {

// Decodes at `cover`'s scale (ScaledJpegSize), or 1:1 without one.
void Decode(const uint8_t* data, size_t size, std::optional<JpegSize> cover, Bitmap32& out) {
  TjHandle handle = NewDecoder();
  const unsigned char* stream = StreamData(data, size);
  const StreamHeader header = Header(handle.get(), stream, size);
  const JpegSize picture = cover ? ScaledJpegSize(header.size, cover->width, cover->height) : header.size;
  if (static_cast<int64_t>(picture.width) * picture.height > kMaxPicturePixels) {
    throw Error("JPEG picture too large: " + std::to_string(picture.width) + " x " +
                std::to_string(picture.height));
  }
  // The decoder writes every pixel, alpha included, unless it fails. Four
  // ink channels take the same four bytes a pixel has, and are turned into
  // colours where they lie.
  out.SetSizeForOverwrite(picture.width, picture.height);
  if (out.Empty()) return;
  const bool inks = header.colorspace == TJCS_CMYK || header.colorspace == TJCS_YCCK;
  int rc = tjDecompress2(handle.get(), stream, static_cast<unsigned long>(size),
                         reinterpret_cast<unsigned char*>(out.Bits()), picture.width,
                         out.Stride() * 4, picture.height, inks ? TJPF_CMYK : TJPF_BGRA, 0);
  // Warnings (a stream cut short, stray bytes) leave a usable picture.
  if (rc != 0 && tjGetErrorCode(handle.get()) != TJERR_WARNING) {
    out.Fill(0xFF000000u);
    ThrowJpegError(handle.get());
  }
  if (inks) CmykToRgb(out, HasAdobeMarker(stream, size));
}

}  // namespace

void DecodeJpeg(const uint8_t* data, size_t size, Bitmap32& out) { Decode(data, size, std::nullopt, out); }

void DecodeJpegCovering(std::span<const uint8_t> data, int32_t width, int32_t height, Bitmap32& out) {
  Decode(data.data(), data.size(), JpegSize{width, height}, out);
}

std::vector<uint8_t> EncodeJpeg(const Bitmap32& picture, int quality) {
  if (picture.Empty()) throw Error("JPEG encoder: empty picture");
  std::unique_ptr<void, TjDeleter> handle(tjInitCompress());
  if (!handle) throw Error("JPEG encoder could not start");
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  int rc = tjCompress2(handle.get(), reinterpret_cast<const unsigned char*>(picture.Bits()), picture.Width(),
                       picture.Stride() * 4, picture.Height(), TJPF_BGRX, &jpeg, &jpegSize, TJSAMP_420,
                       quality < 1 ? 1 : (quality > 100 ? 100 : quality), 0);
  if (rc != 0) {
    std::string message = std::string("JPEG encoder: ") + tjGetErrorStr2(handle.get());
    tjFree(jpeg);
    throw Error(message);
  }
  std::vector<uint8_t> result(jpeg, jpeg + jpegSize);
  tjFree(jpeg);
  return result;
}

}  // namespace kv
