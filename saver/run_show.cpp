#include "saver/run_show.h"

#include "base/message_box.h"
#include "base/text.h"
#include "project/preferences.h"
#include "saver/kvfm_scr_svr.h"

namespace kv {

bool RunShow(TKVCProject& project, ShowBackend& backend, const std::string& programPath) {
  TKVCFileList& files = project.FileList;
  if (files.Names.empty()) {
    Messages().Show("No image found in Images List.");
    return true;
  }
  // The entries name files of the workspace, which the unpacking wrote under
  // their name parts: only the name part counts, so no entry reaches out of
  // it ("../../x.jpg", "/tmp/x.jpg").
  const std::string workspace = backend.Files().WorkspaceFolder();
  if (!workspace.empty()) {
    for (std::string& name : files.Names) name = workspace + NamePart(name);
  }
  files.Flags.assign(files.Names.size(), "TRUE");
  ApplyPreferencesToProject(project, programPath);
  TKVfmScrSvr window(project, backend);
  window.ShowModal();
  return !window.NothingCouldBeShown();
}

}  // namespace kv
