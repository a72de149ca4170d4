// A preferences file of arbitrary bytes (behind the user's own link when the
// first byte is odd): applied to the show's project, read by the
// configuration window, written back and read again unchanged; the link
// stays a link and no temporary file stays behind.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/project/fuzz_scratch.h"
#include "project/preferences.h"

namespace {

bool Same(const kv::UserPreferences& a, const kv::UserPreferences& b) {
  return a.ImageSize == b.ImageSize && a.ImageMode == b.ImageMode && a.Speed == b.Speed &&
         a.Sound == b.Sound && a.Music == b.Music && a.Transition == b.Transition &&
         a.Duration == b.Duration && a.DirectX == b.DirectX && a.DirectXQuality == b.DirectXQuality;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = kv::fuzz::MakeScratch("kv-fuzz-prefs");
  static const std::string program = [] {
    const std::string path = folder + "Saver.scr";
    kv::fuzz::WriteBytes(path, nullptr, 0);
    return path;
  }();
  namespace fs = std::filesystem;
  const std::string prefs = folder + "Saver.ini";
  const bool linked = size > 0 && (data[0] & 1) != 0;
  fs::remove(prefs);
  fs::remove(folder + "target.ini");
  if (linked) {
    kv::fuzz::WriteBytes(folder + "target.ini", data, size);
    fs::create_symlink("target.ini", prefs);
  } else {
    kv::fuzz::WriteBytes(prefs, data, size);
  }

  kv::TKVCProject project;
  for (size_t i = 0; i < 5; ++i) {
    project.FileList.Names.push_back("f" + std::to_string(i));
    project.FileList.Flags.push_back("TRUE");
  }
  kv::ApplyPreferencesToProject(project, program);
  size_t played = 0;
  for (const auto& flag : project.FileList.Flags) played += flag == "TRUE";
  // Mode 3 keeps one file; no mode drops every file but by section "Files".
  if (project.Setting.ShowImageMode == 3 && played != 1) std::abort();

  const kv::ProgramStart start{program, "/c"};
  const kv::ReadPreferencesResult read = kv::ReadPreferences(project, start);
  if (!read.apply) std::abort();
  const int32_t index = kv::ReadSelectedIndex(start);
  kv::ReadUncheckedPictures(start);
  if (!kv::WritePreferences(read.values, start) || !kv::WriteSelectedIndex(index, start)) std::abort();
  if (!Same(kv::ReadPreferences(project, start).values, read.values)) std::abort();
  if (kv::ReadSelectedIndex(start) != index) std::abort();
  if (!kv::WriteUncheckedPictures({4, 0, 2}, start)) std::abort();
  if (kv::ReadUncheckedPictures(start) != std::vector<std::string>{"4", "0", "2"}) std::abort();
  if (fs::is_symlink(prefs) != linked) std::abort();
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  if (entries != (linked ? 3u : 2u)) std::abort();
  return 0;
}
