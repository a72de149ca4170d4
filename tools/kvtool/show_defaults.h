#pragma once

#include <cstdint>
#include <string>

#include "base/ini_file.h"

namespace kv::tool {

// What a project kvtool generates (the demo, a folder of photos) names and
// how its show runs. The rest is the same for every generated project:
// pictures stretched keeping their shape, scene sounds on, random order
// among the checked ones, transitions on, normal speed, window drawing.
struct GeneratedShow {
  std::string productName;
  std::string publisher;
  std::string website;
  int32_t duration = 0;        // seconds a slide
  int32_t transitionTime = 0;  // milliseconds
  std::string transitionEffects;
  int32_t imageMode = 0;
};

// Writes the show's [General] names and its [Default] settings.
void WriteGeneratedShow(IniFile& project, const GeneratedShow& show);

}  // namespace kv::tool
