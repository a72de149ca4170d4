// A scene manifest's UTF-8 texts reach the scene in Windows-1252: texts
// exactly, sound file names as kvtool pack names the files.
#include <gtest/gtest.h>

#include <fstream>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "scene/scene_manifest.h"
#include "tests/scene/scene_fixture.h"

namespace kv {
namespace {

TEST(SceneManifest, TextsInWindows1252AndWhatItLacksNamed) {
  const std::string background = test::TempPath("manifest_bg.bmp");
  SaveBmp(Bitmap32(8, 8, 0xFF336699u), background);
  const std::string manifest = test::TempPath("manifest_text.ini");
  std::ofstream(manifest) << "[Scene]\nTitle=Z\xC3\xBCrich \xE2\x80\x93 See\nBackground=" << background
                          << "\n[Sound1]\nFileName=\xC5\x81\xC3\xB3" "d\xC5\xBA.wav\n";
  const SceneFileData data = LoadSceneManifest(manifest);
  EXPECT_EQ(data.Title, "Z\xFCrich \x96 See");
  EXPECT_EQ(data.Sounds[0].FileName, "L\xF3" "dz.wav");

  std::ofstream(manifest) << "[Scene]\nNote=\xC4\x8C" "apek\nBackground=" << background << "\n";
  try {
    LoadSceneManifest(manifest);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(": [Scene] Note: the character '\xC4\x8C' (U+010C)"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace kv
