// project.ini of arbitrary bytes, read as kvtool pack reads it, beside
// pictures, music, a scene that is not one, a link to a picture, a link to a
// private file and a folder. What pack selects must be files of the folder
// that the project uses or that are plain files, never the unused link, and
// every name must survive the media list (one line each).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/error.h"
#include "fuzz/project/fuzz_scratch.h"
#include "tools/kvtool/pack_project.h"
#include "tools/kvtool/payload_text.h"

namespace {

namespace fs = std::filesystem;

std::string MakeProject() {
  const std::string scratch = kv::fuzz::MakeScratch("kv-fuzz-pack");
  const std::string root = scratch + "project/";
  fs::create_directory(root);
  const uint8_t picture[] = {'B', 'M', 0, 0};
  for (const char* name : {"a.jpg", "B.BMP", "c.gif", "tune.ogg", "Sea.kvp", "wave.wav", "prev.jpg"})
    kv::fuzz::WriteBytes(root + name, picture, sizeof picture);
  kv::fuzz::WriteBytes(scratch + "secret", picture, sizeof picture);
  fs::create_symlink(root + "a.jpg", root + "linked.jpg");
  fs::create_symlink(scratch + "secret", root + "notes.txt");
  fs::create_directory(root + "folder.jpg");
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeProject();
  kv::fuzz::WriteBytes(root + "project.ini", data, size);
  try {
    const kv::IniFile project = kv::tool::ReadProjectIni(root);
    kv::tool::ProjectInCp1252(project);
    const std::vector<kv::tool::PackMedia> media = kv::tool::SelectMedia(project, root, root + "Out.scr");
    std::vector<std::string> names;
    for (const kv::tool::PackMedia& m : media) {
      if (m.name == "notes.txt" || m.name == "folder.jpg" || m.name == "project.ini") std::abort();
      if (m.name.find_first_of("\r\n") != std::string::npos) std::abort();
      if (m.link != fs::is_symlink(root + m.name)) std::abort();
      names.push_back(m.name);
    }
    if (kv::tool::MediaPayloadNames(names).size() != names.size()) std::abort();
  } catch (const kv::Error&) {
  }
  return 0;
}
