// Arbitrary text as the scene manifest of `kvtool scene build`, beside a
// folder of small pictures the manifest may name; what it builds is laid out
// as a scene file.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/error.h"
#include "fuzz/scene/manifest_fixture.h"
#include "scene/scene_manifest.h"
#include "scene/scene_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder =
      kv::fuzz::WriteManifestFixture("/tmp/kv_fuzz_manifest_" + std::to_string(::getpid()));
  if (folder.empty()) return 0;
  const std::string path = folder + "/scene.ini";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  try {
    const kv::SceneFileData scene = kv::LoadSceneManifest(path);
    const std::vector<uint8_t> bytes = kv::SceneFileBytes(scene);
    if (bytes.size() < 8) __builtin_trap();
  } catch (const kv::Error&) {
  }
  return 0;
}
