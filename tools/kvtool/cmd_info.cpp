// kvtool info: the project definition of a screensaver as JSON.
#include <cstdio>

#include "base/error.h"
#include "base/text.h"
#include "package/payload.h"
#include "project/kvc_project.h"
#include "project/playlist.h"
#include "project/preferences.h"
#include "tools/kvtool/command_registry.h"
#include "tools/kvtool/json_writer.h"
#include "tools/kvtool/scratch_folder.h"

namespace kv::tool {
namespace {

// Project strings pass through Cp1252ToUtf8 before being written as JSON.
std::string Text(const std::string& bytes) { return Cp1252ToUtf8(bytes); }

void WriteSettings(JsonWriter& json, const TKVCSetting& s) {
  json.Key("settings").BeginObject();
  // Only the string settings are converted. The numeric and flag settings go to Field unchanged.
  json.Field("ProductName", Text(s.ProductName))
      .Field("Publisher", Text(s.Publisher))
      .Field("Website", Text(s.Website))
      .Field("Stretch", s.Stretch)
      .Field("Proportional", s.Proportional)
      .Field("Sound", s.Sound)
      .Field("Music", s.Music)
      .Field("Random", s.Random)
      .Field("Duration", s.Duration)
      .Field("Transition", s.Transition)
      .Field("TransitionTime", s.TransitionTime)
      .Field("TransitionEffects", Text(s.TransitionEffects))
      .Field("Speed", s.Speed)
      .Field("ShowImageMode", s.ShowImageMode)
      .Field("DirectX", s.DirectX)
      .Field("DirectXQuality", s.DirectXQuality)
      .Field("PreviewFile", Text(s.PreviewFile))
      .Field("MusicFile", Text(s.MusicFile))
      .Field("MusicMode", s.MusicMode);
  json.EndObject();
}

int RunInfo(const std::vector<std::string>& args) {
  std::string file;
  bool show = false;
  for (const auto& arg : args) {
    if (arg == "--show") {
      show = true;
    } else if (!arg.empty() && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else if (file.empty()) {
      file = arg;
    } else {
      throw UsageError{"unexpected argument " + arg};
    }
  }
  if (file.empty()) throw UsageError{"FILE.scr is required"};
  // The payload check comes first, so a file without one fails before any scratch folder is made.
  if (!HasPayload(file)) throw Error("kvtool info: no screensaver payload found in " + file);

  TKVCProject project;
  std::vector<std::string> media;
  {
    // The scratch folder lives only for this block. Once it ends, only the media lines and the
    // loaded project are used.
    const ScratchFolder scratch("info");
    try {
      // The extraction must run before LoadFromPack, because the settings pack is read from the
      // folder the extraction fills.
      media = ExtractPayload(file, scratch.path()).media_lines;
      project.LoadFromPack(scratch.path() + kSettingsPackName);
    } catch (const Error& e) {
      // Any extraction or load error is rethrown with the command's prefix.
      throw Error("kvtool info: " + std::string(e.what()));
    }
  }
  if (show) {
    // With --show, every list entry's flag is set to TRUE before the preferences stored for the
    // file are applied. The playlist below is built from the project in that state.
    for (auto& flag : project.FileList.Flags) flag = "TRUE";
    ApplyPreferencesToProject(project, file);
  }

  JsonWriter json;
  json.BeginObject();
  WriteSettings(json, project.Setting);
  json.Key("fileList").BeginArray();
  const auto& list = project.FileList;
  for (size_t i = 0; i < list.Names.size(); ++i) {
    // Names and Flags are read in parallel by the same index, so Flags must have at least as many
    // entries as Names.
    json.BeginObject().Field("name", Text(list.Names[i])).Field("flag", list.Flags[i]).EndObject();
  }
  json.EndArray();
  json.Key("ui").BeginObject().Field("uiFile", Text(project.UI.UIFile)).EndObject();
  json.Key("media").BeginArray();
  for (const auto& line : media) json.String(Text(line));
  json.EndArray();
  if (show) {
    // The "playlist" key appears only with --show.
    json.Key("playlist").BeginArray();
    for (const auto& name : BuildPlaylist(project)) json.String(Text(name));
    json.EndArray();
  }
  json.EndObject();
  std::fputs(json.Str().c_str(), stdout);
  return 0;
}

}  // namespace

KV_TOOL_COMMAND("info", "info FILE.scr [--show]",
                "the project definition of a screensaver as JSON (--show: as the show plays it)", RunInfo);

}  // namespace kv::tool
