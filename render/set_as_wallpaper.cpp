/*
 * Encodes a picture as BMP bytes and writes them as a user file with mode 0644. Then it passes the
 * file's normalized absolute path to the desktop to use as the wallpaper.
 */
#include "render/set_as_wallpaper.h"

#include <filesystem>
#include <system_error>

#include "base/user_file.h"
#include "image/bmp_codec.h"

namespace kv {

void SaveWallpaperBitmap(const Bitmap32& picture, const std::string& fileName) {
  const std::vector<uint8_t> bytes = EncodeBmp(picture);
  WriteUserFileAtomic(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
}

WallpaperResult SetAsWallpaper(const Bitmap32& picture, const std::string& fileName, DesktopWallpaper& desktop) {
  SaveWallpaperBitmap(picture, fileName);
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(fileName, error);
  // If the absolute path cannot be formed, the name is used as given.
  if (error) path = fileName;
  WallpaperResult result;
  result.changed = desktop.Apply(path.lexically_normal().string(), result.reason);
  // Clearing the reason on success keeps a text set by Apply from being returned with changed
  // true.
  if (result.changed) result.reason.clear();
  return result;
}

}  // namespace kv
