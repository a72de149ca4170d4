// Feeds arbitrary bytes to the scene reader through a file, as the player does.
#include "fuzz/scene/fuzz_input_file.h"
#include "scene/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzInput("scene", data, size);
  if (path.empty()) return 0;
  kv::TProject project;
  project.LoadFromFile(path);
  return 0;
}
