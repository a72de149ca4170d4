/*
 * Loads a picture file into a Bitmap32, choosing the decoder from the file name's extension alone.
 * The extension is checked before the file is opened, so a file with an unsupported name is never
 * opened. The whole file is then read into memory, up to a limit of 256 MiB, and handed to the
 * JPEG, GIF, BMP or PNG decoder.
 */
#include "image/picture_loader.h"

#include <vector>

#include "base/error.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "image/bmp_codec.h"
#include "image/gif_decoder.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"

namespace kv {
namespace {

// Largest picture file read into memory.
constexpr int64_t kMaxFileBytes = 256L << 20;

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  RegularFile file(path);
  if (!file.IsOpen()) throw Error("Cannot open file \"" + path + "\". " + file.Reason());
  if (file.Size() > kMaxFileBytes) throw Error("Picture file too large: " + path);
  std::vector<uint8_t> bytes;
  if (!file.ReadAll(bytes)) throw Error("Cannot read file \"" + path + "\"");
  return bytes;
}

std::string Extension(const std::string& path) {
  const std::string name = NamePart(path);
  // Takes the last dot of the name part only and lowercases what follows: "Photo.JPG" gives
  // ".jpg", "a.tar.gz" gives ".gz", and a name with no dot gives an empty string, which the error
  // message reports as (none).
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : LowerCase(name.substr(dot));
}

}  // namespace

Bitmap32 LoadPicture(const std::string& path) {
  const std::string ext = Extension(path);
  const bool jpeg = ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif";
  const bool gif = ext == ".gif";
  const bool bmp = ext == ".bmp" || ext == ".dib";
  const bool png = ext == ".png";
  if (!jpeg && !gif && !bmp && !png) {
    throw Error("Unsupported picture format \"" + (ext.empty() ? std::string("(none)") : ext) + "\": " + path);
  }
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  if (jpeg) {
    Bitmap32 out;
    DecodeJpeg(bytes, out);
    return out;
  }
  if (gif) return DecodeGif(bytes.data(), bytes.size());
  if (bmp) return DecodeBmp(bytes.data(), bytes.size());
  return DecodePng(bytes.data(), bytes.size());
}

}  // namespace kv
