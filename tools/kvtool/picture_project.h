#pragma once

// kvtool pack --pictures: a project folder made from pictures alone, which
// pack then packs like any other.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/kvtool/command_options.h"

namespace kv::tool {

struct PictureOptions {
  bool active = false;               // --pictures was given
  bool others = false;               // any other picture option was given
  std::vector<std::string> sources;  // folders and picture files
  std::string name, publisher, website;
  int32_t maxWidth = 3840;
  int32_t maxHeight = 2160;
  bool strict = false;
  std::optional<int32_t> monitors;  // [Default] Monitors
  std::optional<int32_t> duration;  // [Default] Duration
  std::optional<int32_t> imageMode;  // [Default] ShowImageMode
};

// Takes the current argument when it is one of the picture options (and its
// value); false when it is not one. UsageError on a bad value.
bool TakePictureOption(OptionCursor& c, PictureOptions& options);

// Writes the project folder for the pictures into `folder`: a scene per
// picture of the source folders and their sub-folders (pack-time conversion,
// photo_import/), project.ini with defaults
// for photos under the author's own project.ini of a source folder and the
// options, the preview picture, music found beside the pictures, and the
// stock configuration window unless a source folder has its own KVGUI.wui.
// Reports progress, each picture left out and a summary on stderr; kv::Error
// when no picture can be taken, or on the first one left out with --strict.
// `out` (the screensaver being written) is never taken as a source.
void MakePictureProject(const PictureOptions& options, const std::string& folder, const std::string& out);

}  // namespace kv::tool
