/*
 * Loads a scene file into the project's public members through TFileLoader: LoadFromFile takes the
 * whole scene, LoadPreview only the header and preview picture. Each decodes into locals and
 * assigns the members only after all decoding succeeded. An exception clears the pictures again,
 * leaves its text in last_error_ and makes the function return false. After a successful load,
 * LoadFromFile fills in weather opacity defaults and moves a legacy sound name into the slot at
 * index SoundCount().
 */
#include "scene/project.h"

#include <exception>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "image/jpeg_codec.h"
#include "scene/area_mask.h"
#include "scene/file_loader.h"

namespace kv {

// Only the pictures, water areas and weather are reset; the title, note, file name and sounds keep
// their values.
void TProject::ResetPictures() {
  Background = Bitmap32();
  PreviewPicture = Bitmap32();
  AreaMask = Bitmap32();
  WaveAreas = {};
  Weather = TWeatherParam();
}

bool TProject::LoadFromFile(const std::string& fileName) {
  ResetPictures();
  try {
    TFileLoader loader;
    loader.Read(fileName);
    // Decode into locals so that a failure leaves the scene empty.
    CheckAreaMask(loader.MaskWords());
    Bitmap32 background;
    loader.GetBackground(background);
    const std::vector<int32_t>& words = loader.MaskWords();
    // The mask must match the background pixel for pixel; e.g. a 640 x 480 background with a 640 x
    // 479 mask is refused.
    if (words[0] != background.Width() || words[1] != background.Height()) {
      throw Error("Damaged scene file: the area mask is " + std::to_string(words[0]) + " x " +
                  std::to_string(words[1]) + ", the background " + std::to_string(background.Width()) + " x " +
                  std::to_string(background.Height()));
    }
    Bitmap32 mask;
    loader.GetMask(mask);
    Bitmap32 preview;
    loader.GetPreview(preview);
    std::array<TWaveParam, 4> areas;
    loader.GetWaterAreas(areas);
    TWeatherParam weather;
    loader.GetWeather(weather);

    AreaMask = std::move(mask);
    Background = std::move(background);
    PreviewPicture = std::move(preview);
    WaveAreas = areas;
    Weather = weather;
    // Writes Sounds directly; it comes after every decode, so a failed picture leaves the sounds
    // unchanged.
    loader.GetSounds(Sounds);
    SceneFileName = fileName;
    Title = loader.Title();
    Note = loader.Note();
    legacy_sound_ = loader.LegacySound();
  } catch (const std::exception& e) {
    ResetPictures();
    last_error_ = e.what();
    return false;
  }

  // An opacity of 0 is replaced by 9 for kind 1 and by 6 for kind 2; other kinds keep 0.
  if (Weather.Opacity == 0 && Weather.Kind == 1) Weather.Opacity = 9;
  if (Weather.Opacity == 0 && Weather.Kind == 2) Weather.Opacity = 6;

  const int32_t used = SoundCount();
  // The legacy name fills a slot only when one is left and the name is neither empty nor "<NO
  // SOUND>" in any letter case; it is cut to kMaxFileName characters and given play mode 0.
  if (!legacy_sound_.empty() && UpperCase(legacy_sound_) != "<NO SOUND>" && used < TSoundRecord::kSlotCount) {
    TSoundRecord& slot = Sounds[static_cast<size_t>(used)];
    slot.FileName = legacy_sound_.substr(0, TSoundRecord::kMaxFileName);
    slot.PlayMode = 0;
  }
  // Cleared in every case, so the legacy name lives on only in the slot it was moved to.
  legacy_sound_.clear();
  last_error_.clear();
  return true;
}

bool TProject::LoadPreview(const std::string& fileName) {
  ResetPictures();
  try {
    TFileLoader loader;
    loader.ReadHeader(fileName);
    Bitmap32 preview;
    loader.GetPreview(preview);
    PreviewPicture = std::move(preview);
    SceneFileName = fileName;
    Title = loader.Title();
    Note = loader.Note();
  } catch (const std::exception& e) {
    ResetPictures();
    last_error_ = e.what();
    // Unlike LoadFromFile, a preview failure is also shown to the user, with the file name on its
    // own line.
    Messages().ShowError("File: " + fileName + "\r\n" + last_error_);
    return false;
  }
  last_error_.clear();
  return true;
}

}  // namespace kv
