/*
 * Builds a SceneFileData from an INI manifest. The [Scene] section supplies the texts, converted
 * to Windows-1252, along with a required background picture and an optional preview and mask. Up
 * to four [AreaN] sections, a [Weather] section and the sound sections fill the remaining records.
 * Relative picture paths resolve against the manifest's folder; files with JPEG names are kept as
 * read, and other pictures are decoded and re-encoded. The background is read before the mask
 * because the mask must match its size. Each failure throws Error naming the file and, where it
 * can, the section and key.
 */
#include "scene/scene_manifest.h"

#include <filesystem>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/ini_file.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "image/jpeg_codec.h"
#include "image/picture_loader.h"
#include "scene/area_mask.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Absolute names are used as given, and relative ones are joined to the manifest's folder: base
// "scenes" and "sky.png" give "scenes/sky.png".
std::string Resolve(const fs::path& base, const std::string& name) {
  const fs::path path(name);
  return (path.is_absolute() ? path : base / path).string();
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  RegularFile file(path);
  if (!file.IsOpen()) throw Error("Cannot open file \"" + path + "\". " + file.Reason());
  // Files over 0x7FFFFFFF bytes are refused before anything is read, so every accepted size fits a
  // signed 32-bit count.
  if (file.Size() > 0x7FFFFFFF) throw Error("File too large for a scene: " + path);
  std::vector<uint8_t> bytes;
  if (!file.ReadAll(bytes)) throw Error("Cannot read file \"" + path + "\"");
  return bytes;
}

bool IsJpegName(const std::string& path) {
  const std::string name = LowerCase(NamePart(path));
  for (const char* ext : {".jpg", ".jpeg", ".jpe", ".jfif"}) {
    const std::string e(ext);
    // The name is lowercased first, so "A.JPG" matches. The suffix must be strictly shorter than
    // the whole name, so a file called just ".jpg" is not treated as JPEG.
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

// The JPEG stream of a picture file and its size.
std::vector<uint8_t> PictureJpeg(const std::string& path, JpegSize& size) {
  // JPEG files pass through byte for byte, and only their header is parsed for the size. Any other
  // picture is decoded, measured from the bitmap and encoded to JPEG anew.
  if (IsJpegName(path)) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    try {
      size = ReadJpegSize(bytes.data(), bytes.size());
    } catch (const Error& e) {
      // The path is prefixed so the message says which picture's header failed.
      throw Error(path + ": " + e.what());
    }
    return bytes;
  }
  const Bitmap32 picture = LoadPicture(path);
  size = {picture.Width(), picture.Height()};
  return EncodeJpeg(picture);
}

uint8_t Flag(const IniFile& ini, const std::string& section, const char* key) {
  return ini.ReadBool(section, key, false) ? 1 : 0;
}

}  // namespace

SceneFileData LoadSceneManifest(const std::string& manifestPath) {
  const IniFile ini = IniFile::Load(manifestPath);
  if (!ini.Exists()) throw Error("Cannot open file \"" + manifestPath + "\"");
  if (!ini.SectionExists("Scene")) throw Error(manifestPath + ": no [Scene] section");
  const fs::path base = fs::path(manifestPath).parent_path();

  SceneFileData data;
  // Texts exactly (an error names a character Windows-1252 lacks); file
  // names as kvtool pack names the files.
  const auto text = [&](const char* key) {
    return Utf8ToCp1252Exact(ini.ReadString("Scene", key, ""), manifestPath + ": [Scene] " + key);
  };
  data.Title = text("Title");
  data.Note = text("Note");
  data.LegacySound = Utf8ToCp1252Name(ini.ReadString("Scene", "LegacySound", ""));
  data.TrailerText = text("Trailer");
  // Only an explicit 0 gives no tail; a missing key defaults to 1 and, like any other value, gives
  // the full tail.
  data.TailLayout = ini.ReadInteger("Scene", "Tail", 1) == 0 ? SceneFileData::Tail::None : SceneFileData::Tail::Full;

  const std::string background = ini.ReadString("Scene", "Background", "");
  if (background.empty()) throw Error(manifestPath + ": [Scene] has no Background");
  JpegSize size;
  // size keeps the background's dimensions for the mask check below; the preview's size goes into
  // its own variable and is not used again.
  data.BackgroundJpeg = PictureJpeg(Resolve(base, background), size);
  const std::string preview = ini.ReadString("Scene", "Preview", "");
  if (preview.empty()) {
    // Without a Preview key the preview is a copy of the background's JPEG bytes.
    data.PreviewJpeg = data.BackgroundJpeg;
  } else {
    JpegSize previewSize;
    data.PreviewJpeg = PictureJpeg(Resolve(base, preview), previewSize);
  }

  const std::string maskName = ini.ReadString("Scene", "Mask", "");
  if (maskName.empty()) {
    // Without a Mask key, MaskWords is built from the background's width and height alone.
    data.MaskWords = {size.width, size.height};
  } else {
    const std::string maskPath = Resolve(base, maskName);
    const Bitmap32 mask = LoadPicture(maskPath);
    // The mask must have exactly the background's size: a 640 x 480 background with a 320 x 240
    // mask throws, naming both sizes.
    if (mask.Width() != size.width || mask.Height() != size.height) {
      throw Error(maskPath + ": the mask is " + std::to_string(mask.Width()) + " x " + std::to_string(mask.Height()) +
                  ", the background " + std::to_string(size.width) + " x " + std::to_string(size.height));
    }
    try {
      data.MaskWords = EncodeAreaMask(mask);
    } catch (const Error& e) {
      throw Error(maskPath + ": " + e.what());
    }
  }

  // areaCount is the highest N from 1 to 4 whose [AreaN] section exists, so gaps still count. With
  // only [Area3], three areas are written, and areas 1 and 2 get all-zero defaults.
  int32_t areaCount = 0;
  for (int32_t i = 1; i <= 4; ++i) {
    if (ini.SectionExists("Area" + std::to_string(i))) areaCount = i;
  }
  for (int32_t i = 1; i <= areaCount; ++i) {
    const std::string s = "Area" + std::to_string(i);
    TWaveParam area;
    area.Amplitude = ini.ReadInteger(s, "Amplitude", 0);
    area.WaveCount = ini.ReadInteger(s, "WaveCount", 0);
    area.Speed = ini.ReadInteger(s, "Speed", 0);
    area.Direction = ini.ReadInteger(s, "Direction", 0);
    area.Horizontal = Flag(ini, s, "Horizontal");
    area.Vertical = Flag(ini, s, "Vertical");
    area.Perspective = Flag(ini, s, "Perspective");
    area.Period = ini.ReadInteger(s, "Period", 0);
    area.ColumnJitter = ini.ReadInteger(s, "ColumnJitter", 0);
    area.Reserved = Flag(ini, s, "Reserved");
    area.Reflection = Flag(ini, s, "Reflection");
    data.Areas.push_back(area);
  }

  data.Weather.Kind = ini.ReadInteger("Weather", "Kind", 0);
  data.Weather.Amount = ini.ReadInteger("Weather", "Amount", 0);
  data.Weather.SpeedIndex = ini.ReadInteger("Weather", "SpeedIndex", 0);
  data.Weather.Angle = ini.ReadInteger("Weather", "Angle", 0);
  data.Weather.DropLength = ini.ReadInteger("Weather", "DropLength", 0);
  data.Weather.Opacity = ini.ReadInteger("Weather", "Opacity", 0);

  // Every slot is filled even when its section is absent; a missing [SoundN] gives an empty name
  // and zero play mode and intervals.
  for (int32_t i = 1; i <= TSoundRecord::kSlotCount; ++i) {
    const std::string s = "Sound" + std::to_string(i);
    TSoundRecord& slot = data.Sounds[static_cast<size_t>(i - 1)];
    slot.FileName = Utf8ToCp1252Name(ini.ReadString(s, "FileName", ""));
    // The limit applies after conversion to Windows-1252, so it counts bytes of the converted
    // name, not UTF-8 bytes.
    if (slot.FileName.size() > TSoundRecord::kMaxFileName) {
      throw Error(manifestPath + ": [" + s + "] FileName is longer than 255 bytes");
    }
    slot.PlayMode = ini.ReadInteger(s, "PlayMode", 0);
    slot.MinInterval = ini.ReadInteger(s, "MinInterval", 0);
    slot.MaxInterval = ini.ReadInteger(s, "MaxInterval", 0);
  }
  return data;
}

}  // namespace kv
