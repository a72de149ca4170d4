/*
 * Decodes a picture file of any supported format into a 32-bit bitmap plus its EXIF block, XMP
 * text and orientation. SniffPictureFormat picks the format from the leading bytes, and
 * DecodePictureSource hands the bytes to one decoder per format. Each decoder fills the shared
 * SourcePicture with pixels, metadata and, where it reads one, the orientation. Decoders that see
 * alpha flatten it over black, and GIF and BMP pixels are forced opaque. The JPEG, WebP, TIFF,
 * HEIF and JPEG XL paths check the size against kMaxPicturePixels before pixel memory is taken,
 * and failures raise Error naming the format.
 */
#include "photo_import/picture_source.h"

#include <libheif/heif.h>
#include <jxl/decode.h>
#include <tiffio.h>
#include <turbojpeg.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "image/gif_decoder.h"
#include "image/jpeg_codec.h"
#include "image/picture_limits.h"
#include "image/png_codec.h"
#include "photo_import/photo_metadata.h"

namespace kv {
namespace {

// False, without reading, when fewer bytes than the text remain after at.
bool StartsWith(std::span<const uint8_t> bytes, size_t at, std::string_view text) {
  return bytes.size() >= at + text.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// Big-endian read; each caller has already made sure four bytes are there.
uint32_t Be32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Pixels with straight alpha laid over black, made opaque.
void OverBlack(Bitmap32& picture) {
  for (int32_t y = 0; y < picture.Height(); ++y) {
    uint32_t* row = picture.Row(y);
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      // Opaque pixels are left as they are.
      if (a == 255) continue;
      // Each channel is multiplied by alpha and rounded. For example, 0x80FF0000 (alpha 128, red
      // 255) gives red (255*128+127)/255 = 128, so the pixel becomes 0xFF800000; a fully
      // transparent pixel becomes black.
      const auto channel = [a](uint32_t v) { return (v * a + 127) / 255; };
      row[x] = 0xFF000000u | channel((p >> 16) & 0xFF) << 16 | channel((p >> 8) & 0xFF) << 8 | channel(p & 0xFF);
    }
  }
}

// Sets the alpha byte to 255 and keeps the colour bytes, even where alpha was 0.
void MakeOpaque(Bitmap32& picture) {
  for (int32_t y = 0; y < picture.Height(); ++y) {
    uint32_t* row = picture.Row(y);
    for (int32_t x = 0; x < picture.Width(); ++x) row[x] |= 0xFF000000u;
  }
}

// RGBA bytes (R, G, B, A in memory) into an opaque picture over black.
void FromRgba(const uint8_t* rgba, size_t stride, int32_t width, int32_t height, Bitmap32& out) {
  // stride lets the source rows carry padding; the bitmap gets exactly width by height.
  out.SetSizeForOverwrite(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = rgba + static_cast<size_t>(y) * stride;
    uint32_t* row = out.Row(y);
    for (int32_t x = 0; x < width; ++x, in += 4) {
      // The bytes 10 20 30 FF become the word 0xFF102030.
      row[x] = uint32_t{in[3]} << 24 | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
    }
  }
  OverBlack(out);
}

// Zero or negative sides are an error.
void CheckSize(int64_t width, int64_t height, const char* format) {
  if (width <= 0 || height <= 0) throw Error(std::string(format) + ": the picture has no size");
  // The product is taken in 64 bits, so sides of 70,000 each (4.9 billion pixels) are compared
  // without overflow.
  if (width * height > kMaxPicturePixels) {
    throw Error(std::string(format) + ": picture too large: " + std::to_string(width) + " x " +
                std::to_string(height));
  }
}

// ---- JPEG -------------------------------------------------------------------

// The APP1 segments of a JPEG stream holding EXIF and XMP.
void JpegMetadata(std::span<const uint8_t> bytes, SourcePicture& out) {
  // The namespace string counts its closing zero, 29 bytes in all, so the XMP text begins right
  // after it.
  static constexpr std::string_view kXmp("http://ns.adobe.com/xap/1.0/\0", 29);
  // Starts after the two SOI bytes. Each segment is 0xFF, a marker and a big-endian length that
  // counts itself but not the marker.
  size_t at = 2;
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    const uint8_t marker = bytes[at + 1];
    // 0xFF fill bytes before a marker are skipped one at a time.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // Metadata comes before the image data, so the walk stops at start of scan (0xDA) or end of
    // image (0xD9).
    if (marker == 0xDA || marker == 0xD9) break;
    const size_t length = size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    // A length under 2, or one running past the end, stops the walk with whatever was found so
    // far.
    if (length < 2 || at + 2 + length > bytes.size()) break;
    const std::span<const uint8_t> body = bytes.subspan(at + 4, length - 2);
    // Only the first EXIF and the first XMP segment are kept. The six-byte Exif prefix is cut, so
    // the block starts at its TIFF header as ExifOrientation expects.
    if (marker == 0xE1 && out.exif.empty() && StartsWith(body, 0, std::string_view("Exif\0\0", 6))) {
      out.exif.assign(body.begin() + 6, body.end());
    } else if (marker == 0xE1 && out.xmp.empty() && StartsWith(body, 0, kXmp)) {
      out.xmp.assign(reinterpret_cast<const char*>(body.data()) + kXmp.size(), body.size() - kXmp.size());
    }
    at += 2 + length;
  }
}

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};

void DecodeJpegSource(std::span<const uint8_t> bytes, int32_t min_width, int32_t min_height, SourcePicture& out) {
  JpegMetadata(bytes, out);
  out.orientation = ExifOrientation(out.exif);
  std::unique_ptr<void, TjDeleter> handle(tjInitDecompress());
  if (!handle) throw Error("JPEG decoder could not start");
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  const auto size = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(handle.get(), bytes.data(), size, &width, &height, &subsampling, &colorspace) != 0 ||
      width <= 0 || height <= 0) {
    // The runtime's decoder gives the message the show would give.
    DecodeJpeg(bytes, out.pixels);
    // Reached only if DecodeJpeg did not throw.
    throw Error("JPEG: the picture has no size");
  }
  CheckSize(width, height, "JPEG");
  out.width = width;
  out.height = height;
  // CMYK and YCCK streams are decoded at full size by DecodeJpeg and are returned before
  // playableJpeg is set, so they are always re-encoded.
  if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) {
    DecodeJpeg(bytes, out.pixels);
    return;
  }
  out.playableJpeg = true;
  // The smallest scale that still covers the size asked for.
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  // chosen starts at full size, so the picture is decoded at 1:1 when no factor qualifies.
  tjscalingfactor chosen{1, 1};
  for (int i = 0; i < count; ++i) {
    const tjscalingfactor f = factors[i];
    const int w = TJSCALED(width, f);
    const int h = TJSCALED(height, f);
    // Takes the narrowest factor, never above 1, that still meets both minimums. For example,
    // 4000x3000 with minimums 1000x750 chooses 1/4, giving 1000x750, because 1/8 gives 500x375.
    // With minimums of 0, the smallest factor offered wins.
    if (w >= min_width && h >= min_height && w <= TJSCALED(width, chosen) && f.num <= f.denom) chosen = f;
  }
  const int w = TJSCALED(width, chosen);
  const int h = TJSCALED(height, chosen);
  out.pixels.SetSizeForOverwrite(w, h);
  // Decodes straight into the bitmap as BGRA, with rows Stride()*4 bytes apart. An error at
  // warning level keeps the pixels and is not raised.
  if (tjDecompress2(handle.get(), bytes.data(), size, reinterpret_cast<unsigned char*>(out.pixels.Bits()), w,
                    out.pixels.Stride() * 4, h, TJPF_BGRA, 0) != 0 &&
      tjGetErrorCode(handle.get()) != TJERR_WARNING) {
    throw Error(std::string("JPEG: ") + tjGetErrorStr2(handle.get()));
  }
}

// ---- PNG --------------------------------------------------------------------

// The eXIf chunk and an XMP iTXt chunk of a PNG.
void PngMetadata(std::span<const uint8_t> bytes, SourcePicture& out) {
  // The keyword plus its closing zero, 18 bytes, marks an XMP iTXt chunk.
  static constexpr std::string_view kXmpKeyword("XML:com.adobe.xmp\0", 18);
  // Chunks follow the 8-byte signature. Each is a 4-byte length, a 4-byte type, the data and a
  // 4-byte CRC, hence 12 bytes beyond each body.
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const size_t length = Be32(bytes.data() + at);
    // Written as length > remaining - 12, so at + 12 + length cannot overflow; the guard above
    // keeps the subtraction from going below zero.
    if (length > bytes.size() - at - 12) break;
    const std::span<const uint8_t> body = bytes.subspan(at + 8, length);
    if (StartsWith(bytes, at + 4, "eXIf")) {
      // A later eXIf chunk replaces an earlier one.
      out.exif.assign(body.begin(), body.end());
    } else if (StartsWith(bytes, at + 4, "iTXt") && StartsWith(body, 0, kXmpKeyword)) {
      // Keyword, compression flag and method, language and translated
      // keyword (each ended by a zero), then the text; compressed XMP is
      // left aside.
      size_t text = kXmpKeyword.size();
      // body[text] is the compression flag; text += 2 then steps over it and the method byte.
      const bool compressed = text < body.size() && body[text] != 0;
      text += 2;
      // Skips the language tag and the translated keyword, leaving text on the first XMP byte. If
      // the body ends first, text reaches body.size() and the XMP is empty.
      for (int zeros = 0; zeros < 2 && text < body.size(); ++text)
        if (body[text] == 0) ++zeros;
      if (!compressed && text <= body.size())
        out.xmp.assign(reinterpret_cast<const char*>(body.data()) + text, body.size() - text);
    }
    at += 12 + length;
  }
}

// ---- WebP -------------------------------------------------------------------

void DecodeWebP(std::span<const uint8_t> bytes, SourcePicture& out) {
  int width = 0, height = 0;
  // WebPGetInfo reads only the header; the full decode then writes into the bitmap, whose buffer
  // is given as stride times height.
  if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) throw Error("WebP: not a picture WebP can read");
  CheckSize(width, height, "WebP");
  out.pixels.SetSizeForOverwrite(width, height);
  const size_t stride = static_cast<size_t>(out.pixels.Stride()) * 4;
  if (!WebPDecodeBGRAInto(bytes.data(), bytes.size(), reinterpret_cast<uint8_t*>(out.pixels.Bits()),
                          stride * static_cast<size_t>(height), static_cast<int>(stride))) {
    throw Error("WebP: the picture data is damaged");
  }
  // WebP alpha is straight, so it is flattened over black like PNG's.
  OverBlack(out.pixels);
  const WebPData data{bytes.data(), bytes.size()};
  // If demuxing fails, the function returns with the pixels but without metadata and without
  // reading an orientation.
  std::unique_ptr<WebPDemuxer, void (*)(WebPDemuxer*)> demux(WebPDemux(&data), &WebPDemuxDelete);
  if (!demux) return;
  WebPChunkIterator chunk;
  if (WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk)) {
    std::span<const uint8_t> exif(chunk.chunk.bytes, chunk.chunk.size);
    // A leading Exif prefix is cut when present, so the block starts at its TIFF header.
    if (StartsWith(exif, 0, std::string_view("Exif\0\0", 6))) exif = exif.subspan(6);
    out.exif.assign(exif.begin(), exif.end());
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  if (WebPDemuxGetChunk(demux.get(), "XMP ", 1, &chunk)) {
    out.xmp.assign(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  // Read after both chunks, so a file without EXIF gets ExifOrientation's 1.
  out.orientation = ExifOrientation(out.exif);
}

// ---- TIFF -------------------------------------------------------------------

// libtiff reads from memory through these.
struct MemoryTiff {
  // The whole file and the read position; a seek may pass the end, and reads from there return 0
  // bytes.
  std::span<const uint8_t> bytes;
  toff_t at = 0;
};

tsize_t TiffRead(thandle_t h, tdata_t buffer, tsize_t size) {
  auto* m = static_cast<MemoryTiff*>(h);
  // Counts the bytes left from the position, 0 at or beyond the end, so a read never copies past
  // the span.
  const toff_t left = m->at < m->bytes.size() ? m->bytes.size() - m->at : 0;
  const toff_t n = static_cast<toff_t>(size) < left ? static_cast<toff_t>(size) : left;
  std::memcpy(buffer, m->bytes.data() + m->at, n);
  m->at += n;
  return static_cast<tsize_t>(n);
}
// The file is opened read-only, so a write reports nothing written.
tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  auto* m = static_cast<MemoryTiff*>(h);
  // The new position is not bounded; TiffRead clamps instead.
  const toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes.size() : 0;
  m->at = base + offset;
  return m->at;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<MemoryTiff*>(h)->bytes.size(); }
// The "m" in the open mode turns mapping off, and this callback declines it as well, so libtiff
// reads only through TiffRead.
int TiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void TiffUnmap(thandle_t, tdata_t, toff_t) {}

void DecodeTiff(std::span<const uint8_t> bytes, SourcePicture& out) {
  // Null handlers silence libtiff's messages for the whole process; failures surface only as
  // return values, which become Error.
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  MemoryTiff memory{bytes};
  std::unique_ptr<TIFF, void (*)(TIFF*)> tif(
      TIFFClientOpen("picture", "rm", &memory, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                     TiffUnmap),
      &TIFFClose);
  if (!tif) throw Error("TIFF: not a picture TIFF can read");
  uint32_t width = 0, height = 0;
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  // The defaulted getter gives top-left when the file has no orientation tag.
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
  CheckSize(width, height, "TIFF");
  // Values outside 1 to 8 fall back to 1.
  if (orientation < 1 || orientation > 8) orientation = ORIENTATION_TOPLEFT;
  // Asked for in the file's own orientation, the rows come as stored; the
  // orientation is then applied like EXIF's, whose values are the same.
  std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
  // One 32-bit word per pixel at full size, after CheckSize has bounded it. libtiff packs red in
  // the low byte, so on a little-endian machine the bytes lie R, G, B, A as FromRgba reads them.
  if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), orientation, 0)) {
    throw Error("TIFF: the picture data cannot be read");
  }
  FromRgba(reinterpret_cast<const uint8_t*>(raster.data()), size_t{width} * 4, static_cast<int32_t>(width),
           static_cast<int32_t>(height), out.pixels);
  // Because TIFF numbers its orientations like EXIF, ImportPhoto turns the stored rows itself.
  out.orientation = orientation;
  char* description = nullptr;
  // The string belongs to libtiff, so it is copied before the handle closes.
  if (TIFFGetField(tif.get(), TIFFTAG_IMAGEDESCRIPTION, &description) && description) {
    // A small EXIF-shaped block carries the description to the title reader.
    const std::string text(description);
    std::vector<uint8_t> exif = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x0E, 0x01, 2, 0};
    const auto count = static_cast<uint32_t>(text.size() + 1);
    // count is the text length plus its closing zero, stored low byte first like the other fields.
    for (int i = 0; i < 4; ++i) exif.push_back(static_cast<uint8_t>(count >> (8 * i)));
    // The text starts right after the fixed part of the block, at 8 + 2 + 12 + 4 = 26 bytes.
    const uint32_t offset = 8 + 2 + 12 + 4;
    for (int i = 0; i < 4; ++i) exif.push_back(static_cast<uint8_t>(offset >> (8 * i)));
    for (int i = 0; i < 4; ++i) exif.push_back(0);
    exif.insert(exif.end(), text.begin(), text.end());
    exif.push_back(0);
    // Any other EXIF is replaced, and PhotoTitle reads the description through its EXIF path. The
    // orientation was already taken from the TIFF tag, not from this block.
    out.exif = std::move(exif);
  }
  uint32_t xmp_size = 0;
  void* xmp = nullptr;
  // The tag supplies the packet's length, so the packet needs no closing zero.
  if (TIFFGetField(tif.get(), TIFFTAG_XMLPACKET, &xmp_size, &xmp) && xmp) {
    out.xmp.assign(static_cast<const char*>(xmp), xmp_size);
  }
}

// ---- HEIF and AVIF ------------------------------------------------------------

// The decoder applies the container's own rotation and mirroring.
void DecodeHeif(std::span<const uint8_t> bytes, SourcePicture& out) {
  // Relies on out.format having been set by the caller before this runs.
  const char* format = out.format == PictureFormat::Avif ? "AVIF" : "HEIF";
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(), &heif_context_free);
  const auto check = [format](heif_error error) {
    if (error.code != heif_error_Ok) throw Error(std::string(format) + ": " + error.message);
  };
  // Reads without copying, so bytes must outlive context. Context, handle and image are declared
  // in that order, so they are released in reverse.
  check(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr));
  heif_image_handle* raw_handle = nullptr;
  check(heif_context_get_primary_image_handle(context.get(), &raw_handle));
  std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(raw_handle,
                                                                               &heif_image_handle_release);
  // Checked from the handle's size before decoding allocates the pixels.
  CheckSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()), format);
  heif_image* raw_image = nullptr;
  // Interleaved RGBA matches FromRgba's byte order, and its alpha is then flattened over black.
  check(heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr));
  std::unique_ptr<heif_image, void (*)(const heif_image*)> image(raw_image, &heif_image_release);
  int stride = 0;
  const uint8_t* rgba = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // The size is taken from the decoded image, which after the decoder's rotation may differ from
  // the handle's.
  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!rgba || width <= 0 || height <= 0) throw Error(std::string(format) + ": no picture decoded");
  FromRgba(rgba, static_cast<size_t>(stride), width, height, out.pixels);
  heif_item_id exif_id = 0;
  // Only the first Exif block is read.
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &exif_id, 1) == 1) {
    std::vector<uint8_t> block(heif_image_handle_get_metadata_size(handle.get(), exif_id));
    if (heif_image_handle_get_metadata(handle.get(), exif_id, block.data()).code == heif_error_Ok &&
        block.size() >= 4) {
      // A 32-bit offset to the TIFF header comes first.
      const size_t offset = 4 + size_t{Be32(block.data())};
      // An offset at or past the block's end leaves exif empty. For example, an offset field of 6
      // skips 4 + 6 = 10 bytes.
      if (offset < block.size()) out.exif.assign(block.begin() + static_cast<long>(offset), block.end());
    }
  }
  heif_item_id xmp_id = 0;
  // XMP is taken from the first block of type mime, whatever its content type.
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "mime", &xmp_id, 1) == 1) {
    std::string block(heif_image_handle_get_metadata_size(handle.get(), xmp_id), '\0');
    if (heif_image_handle_get_metadata(handle.get(), xmp_id, block.data()).code == heif_error_Ok) out.xmp = block;
  }
}

// ---- JPEG XL ------------------------------------------------------------------

// The decoder applies the codestream's orientation.
void DecodeJxl(std::span<const uint8_t> bytes, SourcePicture& out) {
  std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)> decoder(JxlDecoderCreate(nullptr), &JxlDecoderDestroy);
  if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(decoder.get(), bytes.data(), bytes.size()) != JXL_DEC_SUCCESS) {
    throw Error("JPEG XL: the decoder could not start");
  }
  // The whole file is the input and is closed at once, so NEED_MORE_INPUT means the stream is cut
  // short.
  JxlDecoderCloseInput(decoder.get());
  // Four 8-bit channels in R, G, B, A order with unpadded rows, matching FromRgba.
  const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  std::vector<uint8_t> rgba;
  JxlBasicInfo info{};
  // Events come in order: the basic info, then a request for the output buffer, then the full
  // image.
  for (;;) {
    const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
    if (status == JXL_DEC_BASIC_INFO) {
      if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) throw Error("JPEG XL: damaged header");
      // The size is checked from the header, before the output buffer is sized.
      CheckSize(info.xsize, info.ysize, "JPEG XL");
    } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      size_t size = 0;
      if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS) {
        throw Error("JPEG XL: no output size");
      }
      rgba.resize(size);
      if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS) {
        throw Error("JPEG XL: output refused");
      }
    } else if (status == JXL_DEC_FULL_IMAGE || status == JXL_DEC_SUCCESS) {
      break;
    } else {
      throw Error(status == JXL_DEC_NEED_MORE_INPUT ? "JPEG XL: the file is cut short"
                                                    : "JPEG XL: the picture data is damaged");
    }
  }
  // With the orientation applied, a quarter-turned picture swaps its sides.
  const bool turned = info.orientation >= JXL_ORIENT_TRANSPOSE;
  // For example, a stored 4000x3000 picture with orientation 6 comes out 3000x4000.
  const auto width = static_cast<int32_t>(turned ? info.ysize : info.xsize);
  const auto height = static_cast<int32_t>(turned ? info.xsize : info.ysize);
  // Keeps FromRgba from reading past a buffer smaller than the swapped sides need.
  if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw Error("JPEG XL: no picture decoded");
  }
  FromRgba(rgba.data(), static_cast<size_t>(width) * 4, width, height, out.pixels);
}

}  // namespace

PictureFormat SniffPictureFormat(std::span<const uint8_t> bytes) {
  // Signatures are tried in a fixed order, and the first match decides.
  if (StartsWith(bytes, 0, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
  if (StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
  if (StartsWith(bytes, 0, "GIF87a") || StartsWith(bytes, 0, "GIF89a")) return PictureFormat::Gif;
  if (StartsWith(bytes, 0, "BM")) return PictureFormat::Bmp;
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WEBP")) return PictureFormat::WebP;
  if (StartsWith(bytes, 0, std::string_view("II*\0", 4)) || StartsWith(bytes, 0, std::string_view("MM\0*", 4)))
    return PictureFormat::Tiff;
  if (StartsWith(bytes, 0, "\xFF\x0A") || StartsWith(bytes, 0, std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12)))
    return PictureFormat::JpegXl;
  // The brand scan is bounded by the ftyp box's own big-endian size, capped at the file size.
  if (StartsWith(bytes, 4, "ftyp")) {
    // The major brand, then the compatible ones.
    const size_t box = bytes.size() >= 8 ? std::min<size_t>(Be32(bytes.data()), bytes.size()) : 0;
    // Offset 8 holds the major brand and 12 a version, so the first step jumps from 8 to 16 and
    // later steps walk the compatible brands by 4.
    for (size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4) {
      // AVIF brands are searched across the whole list first, so a file naming both mif1 and avif
      // counts as AVIF.
      if (StartsWith(bytes, at, "avif") || StartsWith(bytes, at, "avis")) return PictureFormat::Avif;
    }
    for (size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4) {
      for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"}) {
        if (StartsWith(bytes, at, brand)) return PictureFormat::Heif;
      }
    }
  }
  return PictureFormat::Unknown;
}

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::WebP: return "WebP";
    case PictureFormat::Tiff: return "TIFF";
    case PictureFormat::Heif: return "HEIF";
    case PictureFormat::Avif: return "AVIF";
    case PictureFormat::JpegXl: return "JPEG XL";
    case PictureFormat::Unknown: break;
  }
  return "unknown";
}

// min_width and min_height affect only the JPEG path; every other format decodes at full size.
SourcePicture DecodePictureSource(std::span<const uint8_t> bytes, int32_t min_width, int32_t min_height) {
  SourcePicture out;
  out.format = SniffPictureFormat(bytes);
  switch (out.format) {
    case PictureFormat::Jpeg:
      DecodeJpegSource(bytes, min_width, min_height, out);
      break;
    case PictureFormat::Png:
      // PNG alpha is flattened over black, and the orientation comes from an eXIf chunk when one
      // is present.
      out.pixels = DecodePng(bytes.data(), bytes.size());
      OverBlack(out.pixels);
      PngMetadata(bytes, out);
      out.orientation = ExifOrientation(out.exif);
      break;
    case PictureFormat::Gif:
      // Transparent pixels already have the background colour.
      out.pixels = DecodeGif(bytes.data(), bytes.size());
      MakeOpaque(out.pixels);
      break;
    case PictureFormat::Bmp:
      // The fourth byte of 32-bit bitmaps is mostly unused, not alpha.
      out.pixels = DecodeBmp(bytes.data(), bytes.size());
      MakeOpaque(out.pixels);
      break;
    case PictureFormat::WebP:
      DecodeWebP(bytes, out);
      break;
    case PictureFormat::Tiff:
      DecodeTiff(bytes, out);
      break;
    case PictureFormat::Heif:
    case PictureFormat::Avif:
      DecodeHeif(bytes, out);
      break;
    case PictureFormat::JpegXl:
      DecodeJxl(bytes, out);
      break;
    case PictureFormat::Unknown:
      throw Error("not a picture file of a known format");
  }
  // A decoder that returned without pixels still counts as a failure.
  if (out.pixels.Empty()) throw Error(std::string(PictureFormatName(out.format)) + ": no picture decoded");
  // Only the JPEG path sets these sides itself, to the stored size before scaling; the other
  // formats take them from the decoded bitmap.
  if (out.width == 0) {
    out.width = out.pixels.Width();
    out.height = out.pixels.Height();
  }
  return out;
}

}  // namespace kv
