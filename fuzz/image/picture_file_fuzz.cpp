// Loads arbitrary bytes as a picture file, as the show and kvtool do: the
// first byte picks the extension (and with it the decoder), the rest is the
// file.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/error.h"
#include "fuzz/image/picture_file_extensions.h"
#include "image/picture_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = "/tmp/kv_fuzz_picture_" + std::to_string(::getpid()) +
                           kPictureExtensions[data[0] % kPictureExtensionCount];
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  try {
    const kv::Bitmap32 picture = kv::LoadPicture(path);
    // A decoded picture is whole: every row can be read.
    volatile uint32_t sum = 0;
    for (int32_t y = 0; y < picture.Height(); ++y) sum = sum + picture.Row(y)[picture.Width() - 1];
  } catch (const kv::Error&) {
  }
  std::remove(path.c_str());
  return 0;
}
