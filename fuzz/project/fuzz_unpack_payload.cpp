// The whole unpacking of a program file into a private workspace: container,
// media list, media pack, settings pack into the project, path rewriting and
// removal. Whatever the bytes, nothing may stay behind in the temporary folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "fuzz/project/fuzz_scratch.h"
#include "project/unpack_payload.h"

namespace {

struct Scratch {
  Scratch()
      : root(kv::fuzz::MakeScratch("kv-fuzz-unpack")), run(root + "run/"), program(root + "Sea.Scenes.scr") {
    if (::mkdir(run.c_str(), 0700) != 0) std::abort();
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  }
  std::string root, run, program;
};

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Scratch scratch;
  kv::fuzz::WriteBytes(scratch.program, data, size);
  kv::TKVCProject project;
  try {
    kv::Workspace workspace = kv::UnpackPayload(project, scratch.program);
    const std::string& ws = workspace.path();
    Check(ws == scratch.run + "Sea/", "workspace elsewhere");
    Check(project.FileList.Names.size() == project.FileList.Flags.size(), "names and flags differ in number");
    for (const auto& name : project.FileList.Names)
      Check(name.compare(0, ws.size(), ws) == 0, "entry outside");
    Check(project.UI.UIFile == ws + "KVGUI.wui", "form file elsewhere");
    workspace.Remove();
  } catch (const kv::Error&) {
    // No payload or a damaged one: reported, and nothing may remain.
  }
  kv::fuzz::CheckEmpty(scratch.run, "the unpacking");
  return 0;
}
