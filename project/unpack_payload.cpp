/*
 * Extracts the payload of a program file into a newly acquired workspace, loads the project from
 * the settings pack found there, and points the project's file paths into the workspace folder. A
 * kv::Error during extraction or loading removes the workspace before it is rethrown.
 */
#include "project/unpack_payload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "package/payload.h"

namespace kv {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The settings pack as written into the workspace, opened through its
// descriptor; null when it is missing.
std::unique_ptr<std::FILE, FileCloser> OpenSettingsPack(const DirHandle& folder) {
  // O_NOFOLLOW refuses a link in place of the pack, and O_NONBLOCK keeps a FIFO from blocking the
  // open.
  const int fd = ::openat(folder.fd(), kSettingsPackName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  // When fdopen fails, nothing owns the descriptor yet, so it is closed here.
  if (!file) ::close(fd);
  return std::unique_ptr<std::FILE, FileCloser>(file);
}

}  // namespace

Workspace UnpackPayload(TKVCProject& project, const std::string& program_long_path) {
  if (!HasPayload(program_long_path)) throw Error("No screensaver payload found in " + program_long_path);
  Workspace workspace = Workspace::Acquire(program_long_path);
  try {
    const UnpackedPayload payload = ExtractPayload(program_long_path, workspace.dir());
    // Files that could not be written are reported, and unpacking goes on.
    for (const auto& name : payload.failed) WriteToStderr("Cannot write " + name);
    const auto pack = OpenSettingsPack(workspace.dir());
    project.LoadFromPack(pack.get(), kSettingsPackName);
  } catch (const Error&) {
    workspace.Remove();
    throw;
  }
  const std::string& folder = workspace.path();
  for (auto& name : project.FileList.Names) name = folder + name;
  if (!project.Setting.PreviewFile.empty())
    project.Setting.PreviewFile = folder + NamePart(project.Setting.PreviewFile);
  project.UI.UIFile = folder + kFormFileName;
  return workspace;
}

}  // namespace kv
