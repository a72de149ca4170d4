#pragma once

#include <cstdint>
#include <string>

namespace kv::tool {

// What a generated configuration window says and how it looks. The texts
// reach the window through the placeholders, so the project's [General]
// values fill them in; an empty publisher or web site leaves its line out.
struct WindowDesign {
  std::string productName;
  std::string publisher;
  std::string website;
  std::string subtitle;   // under the title, e.g. "Animated scenes by <CompanyName>"
  std::string aboutNote;  // the "About" window's line about the pictures
  int32_t pictures = 0;   // the grid grows with them
  // Colours as 0xRRGGBB.
  uint32_t windowColour = 0x1F242C;
  uint32_t headerColour = 0x1E4A70;
  uint32_t gridColour = 0x283038;
  uint32_t buttonColour = 0x2F6DB5;
  uint32_t linkColour = 0x80C0FF;
};

// The demo's look: animated scenes.
WindowDesign DemoWindowDesign();
// The stock window `pack --pictures` and `pack --stock-window` add.
WindowDesign StockWindowDesign(std::string productName, std::string publisher, std::string website,
                               int32_t pictures);

// A form definition file (KVGUI.wui): "MainWindow" with the thumbnail grid
// (check boxes and titles), the preview, picture buttons for previous, next,
// full screen, settings, wallpaper and close, the web site link and "About",
// and the "About" window it opens. Every clickable control is of a class
// that runs actions.
std::string DesignedFormFile(const WindowDesign& design);

}  // namespace kv::tool
