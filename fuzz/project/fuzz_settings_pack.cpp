// A settings pack of arbitrary bytes read into a project through its three
// temporary files, which must all be gone afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "fuzz/project/fuzz_scratch.h"
#include "project/kvc_project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string run = [] {
    const std::string folder = kv::fuzz::MakeScratch("kv-fuzz-settings");
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    return folder;
  }();
  std::FILE* pack = ::fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!pack) return 0;
  kv::TKVCProject project;
  try {
    project.LoadFromPack(pack, "KVC.res");
    if (project.FileList.Names.size() != project.FileList.Flags.size()) std::abort();
    for (const auto& flag : project.FileList.Flags) {
      if (flag != "TRUE" && flag != "FALSE") std::abort();
    }
    if (project.Setting.Music != project.Setting.Sound) std::abort();
  } catch (const kv::Error&) {
    // A damaged pack is reported.
  }
  std::fclose(pack);
  kv::fuzz::CheckEmpty(run, "the settings pack");
  return 0;
}
