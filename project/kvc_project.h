#pragma once

#include <cstdio>
#include <string>

#include "project/kvc_file_list.h"
#include "project/kvc_setting.h"
#include "project/ui_setting.h"

namespace kv {

// The project definition: file list, playback defaults and form file.
class TKVCProject {
 public:
  TKVCFileList FileList;
  TKVCSetting Setting;
  TUISetting UI;

  // Fills the project from a settings pack (a container of three ini files),
  // extracted to three files created exclusively in the user's temporary
  // directory and removed again on every path. A missing pack or record
  // leaves the defaults. Throws kv::Error when those files cannot be created
  // or the pack is damaged (a size or count that does not fit).
  void LoadFromPack(const std::string& pack_path);
  // The same from an open pack (null: a missing one) named "pack_name".
  void LoadFromPack(std::FILE* pack, const std::string& pack_name);
};

}  // namespace kv
