#pragma once

#include <string>

#include "image/bitmap32.h"
#include "render/desktop_wallpaper.h"

namespace kv {

struct WallpaperResult {
  bool changed = false;  // the desktop now shows the picture
  std::string reason;    // why not, when it does not
};

// Saves the picture as a 32-bit Windows bitmap file under fileName, as a user
// file (base/user_file.h): written atomically, through the user's own link
// only; a FIFO, a device, a read-only file or another user's link there is
// refused (kv::Error naming the path and the reason).
void SaveWallpaperBitmap(const Bitmap32& picture, const std::string& fileName);

// Saves the picture (SaveWallpaperBitmap; kv::Error when it cannot be
// written), then asks the
// desktop to show that file as its wallpaper, not tiled. When no desktop
// setting applies the file stays saved and the result says so.
WallpaperResult SetAsWallpaper(const Bitmap32& picture, const std::string& fileName, DesktopWallpaper& desktop);

}  // namespace kv
