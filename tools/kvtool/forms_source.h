#pragma once

// The form definitions that `kvtool forms ...` commands work on: a form
// definition file, or the one inside a screensaver together with its project.

#include <memory>
#include <string>

#include "config/kv_forms.h"
#include "project/kvc_project.h"
#include "tools/kvtool/scratch_folder.h"

namespace kv::tool {

struct FormsSource {
  TKVForms forms;
  // A screensaver's project (its texts fill the placeholders); none for a
  // plain form definition file.
  std::unique_ptr<TKVCProject> project;
  // The message that stopped the load; the definitions read before it stay.
  std::string loadError;
  // A screensaver's unpacked media, named by the project's file list; the
  // folder goes with the source.
  std::unique_ptr<ScratchFolder> media;
};

// Loads PATH: a screensaver is unpacked into a private temporary folder that
// lives as long as the source. Throws kv::Error when PATH is not a regular
// file (a folder, a FIFO, a device: named, never read) or a screensaver
// cannot be unpacked.
FormsSource LoadFormsSource(const std::string& path);

// The definition's text as a window is created from it: rewritten, and for a
// screensaver with its project's texts in place of the placeholders.
std::string CreationText(const FormsSource& source, TKVForm& form);

}  // namespace kv::tool
