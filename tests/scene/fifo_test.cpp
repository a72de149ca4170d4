// Scenes and the pictures a scene manifest names are read only from regular
// files: a FIFO fails at once instead of blocking the reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "base/error.h"
#include "scene/project.h"
#include "scene/scene_manifest.h"
#include "tests/scene/scene_fixture.h"

namespace kv {
namespace {

TEST(RegularFilesOnly, SceneAndManifestPicturesRefuseFifos) {
  const std::string fifo = test::TempPath("fifo.kvp");
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TProject scene;
  EXPECT_FALSE(scene.LoadFromFile(fifo));
  EXPECT_NE(scene.LastError().find("It is not a regular file."), std::string::npos) << scene.LastError();

  ::unlink(fifo.c_str());

  // JPEG files are taken as they are; other pictures go through the loader.
  const std::string manifest = test::TempPath("fifo_manifest.ini");
  for (const char* picture : {"fifo.jpg", "fifo.bmp"}) {
    const std::string name = test::TempPath(picture);
    ::unlink(name.c_str());
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    std::ofstream(manifest) << "[Scene]\nBackground=" << name << "\n";
    try {
      LoadSceneManifest(manifest);
      ADD_FAILURE() << picture << " was read";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("It is not a regular file."), std::string::npos) << e.what();
    }
    ::unlink(name.c_str());
  }
}

}  // namespace
}  // namespace kv
