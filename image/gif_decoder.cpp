/*
 * Decodes the first image of a GIF from memory through the gif library and places it on the
 * logical screen as a Bitmap32. DGifOpen reads through ReadFromMemory, which hands out bytes from
 * a Source cursor. GifCloser closes the handle on every exit, throws included. DecodeGif walks the
 * records and remembers the transparent index from a graphics control extension seen before the
 * image. It then reads the image's rows, in pass order when interlaced, and maps each index
 * through the local colour table, or the global one when there is no local table.
 */
#include "image/gif_decoder.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "image/picture_limits.h"

namespace kv {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw Error("GIF: " + what); }

// The library's text for an error code, or `otherwise`: some failures leave
// a code it has no text for.
[[noreturn]] void FailWith(int code, const char* otherwise = "damaged GIF data") {
  const char* text = GifErrorString(code);
  Fail(text != nullptr ? text : otherwise);
}

// A read cursor over the caller's bytes. pos only grows and never passes size.
struct Source {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int n) {
  auto* source = static_cast<Source*>(gif->UserData);
  // A negative request reads nothing. A request past the end is cut to what remains, so a short
  // file gives the library fewer bytes than it asked for.
  const size_t take = std::min(static_cast<size_t>(n < 0 ? 0 : n), source->size - source->pos);
  if (take == 0) return 0;  // also for an empty file, whose data may be null
  std::memcpy(buffer, source->data + source->pos, take);
  source->pos += take;
  return static_cast<int>(take);
}

// The deleter for the unique_ptr. The error code from closing is not reported.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

uint32_t ColorOf(const ColorMapObject* map, int index) {
  // An index with no table entry, or with no table at all, reads as opaque black.
  if (map == nullptr || index < 0 || index >= map->ColorCount) return 0xFF000000u;
  const GifColorType& c = map->Colors[index];
  return 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
}

}  // namespace

Bitmap32 DecodeGif(const uint8_t* data, size_t size, GifTransparency transparency) {
  Source source{data, size, 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadFromMemory, &error));
  if (!gif) FailWith(error, "not a GIF file");

  // -1 never equals a pixel index, so without a control extension no pixel is transparent.
  int transparent = -1;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) FailWith(gif->Error);
    if (record == TERMINATE_RECORD_TYPE) Fail("no picture in the file");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) FailWith(gif->Error);
      // In a graphics control block, byte 0 is its length, bit 0 of byte 1 is the transparency
      // flag and byte 4 is the transparent index. A later extension before the image replaces an
      // earlier one.
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0) {
        transparent = block[4];
      }
      // The remaining sub-blocks are read and dropped until the library signals the end with a
      // null block.
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) FailWith(gif->Error);
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) FailWith(gif->Error);
    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) Fail("bad frame size");
    int32_t width = gif->SWidth;
    int32_t height = gif->SHeight;
    // A zero logical screen falls back to the frame's extent: a 10x10 frame at (5,3) gives a 15x13
    // picture.
    if (width <= 0 || height <= 0) {
      width = frame.Left + frame.Width;
      height = frame.Top + frame.Height;
    }
    if (static_cast<int64_t>(width) * height > kMaxPicturePixels ||
        static_cast<int64_t>(frame.Width) * frame.Height > kMaxPicturePixels) {
      Fail("picture too large");
    }
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    // With Keep, the background is 0 (fully transparent). Otherwise it is the global background
    // colour, which ColorOf turns into opaque black when there is no global table.
    const uint32_t background =
        transparency == GifTransparency::Keep ? 0u : ColorOf(gif->SColorMap, gif->SBackGroundColor);
    Bitmap32 out(width, height, background);

    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    // Interlaced frames store rows in four passes.
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(frame.Height));
    if (frame.Interlace) {
      // Pass starts and steps: every eighth row from 0, every eighth from 4, every fourth from 2
      // and every second from 1. A 5-row frame reads rows 0, 4, 2, 1, 3.
      const int starts[] = {0, 4, 2, 1};
      const int steps[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass) {
        for (int32_t y = starts[pass]; y < frame.Height; y += steps[pass]) order.push_back(y);
      }
    } else {
      for (int32_t y = 0; y < frame.Height; ++y) order.push_back(y);
    }
    for (int32_t y : order) {
      // Every row is read, even one clipped below the screen, so the library's stream stays in
      // step.
      if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) FailWith(gif->Error);
      const int32_t row = frame.Top + y;
      if (row >= height) continue;
      uint32_t* dst = out.Row(row);
      for (int32_t x = 0; x < frame.Width && frame.Left + x < width; ++x) {
        const int index = line[static_cast<size_t>(x)];
        dst[frame.Left + x] = index == transparent ? background : ColorOf(map, index);
      }
    }
    // Returns at the first image, so later frames are never read.
    return out;
  }
}

}  // namespace kv
