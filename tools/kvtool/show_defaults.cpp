/*
 * Writes a generated show's names and playback settings into a project ini file, combining the
 * caller's values with fixed ones.
 */
#include "tools/kvtool/show_defaults.h"

namespace kv::tool {

// [General] gets the three names from `show`. [Default] gets the duration, transition time,
// effects and image mode from `show`. Speed 100, DirectX off and DirectX quality 0 are written the
// same for every show.
void WriteGeneratedShow(IniFile& project, const GeneratedShow& show) {
  project.WriteString("General", "ProductName", show.productName);
  project.WriteString("General", "Publisher", show.publisher);
  project.WriteString("General", "Website", show.website);
  project.WriteBool("Default", "Stretch", true);
  project.WriteBool("Default", "Proportional", true);
  project.WriteBool("Default", "Sound", true);
  project.WriteBool("Default", "Random", true);
  project.WriteInteger("Default", "Duration", show.duration);
  project.WriteBool("Default", "Transition", true);
  project.WriteInteger("Default", "TransitionTime", show.transitionTime);
  project.WriteString("Default", "TransitionEffects", show.transitionEffects);
  project.WriteInteger("Default", "Speed", 100);
  project.WriteInteger("Default", "ShowImageMode", show.imageMode);
  project.WriteBool("Default", "DirectX", false);
  project.WriteInteger("Default", "DirectXQuality", 0);
}

}  // namespace kv::tool
