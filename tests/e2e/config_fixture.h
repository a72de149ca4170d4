#pragma once

// The configuration window's end-to-end project: three still pictures and
// the test scene with a designed main window of plain coloured panels at
// known places, and an "About" window it opens.

#include <cstdint>
#include <optional>
#include <string>

namespace kv::e2e {

// The author's list: red (unchecked by the author), scene, blue, green. The
// window shows the checked ones first: scene, blue, green, red.
inline constexpr uint32_t kRedColor = 0xC03020;
inline constexpr uint32_t kBlueColor = 0x2040C0;
inline constexpr uint32_t kGreenColor = 0x20A040;

inline constexpr int kClientWidth = 600;
inline constexpr int kClientHeight = 400;
inline constexpr const char* kMainCaption = "E2E Config";
inline constexpr const char* kAboutCaption = "About E2E";

// Window positions of the controls' centres.
struct Spot {
  int x, y;
};
// In the preview: a still picture's colour, or the scene's yellow block.
inline constexpr Spot kPreviewSpot = {510, 100};
inline constexpr uint32_t kSceneYellow = 0xE0C020;
inline constexpr Spot kShownPanel = {330, 240};   // Tag 3: shown (lime)
inline constexpr Spot kHiddenPanel = {400, 240};  // Tag 2: hidden (fuchsia)
inline constexpr Spot kNext = {340, 275};
inline constexpr Spot kPrevious = {430, 275};
inline constexpr Spot kPreviewFile = {520, 275};
inline constexpr Spot kSettings = {340, 315};
inline constexpr Spot kWallpaper = {430, 315};
inline constexpr Spot kAbout = {520, 315};
inline constexpr Spot kClose = {340, 355};
inline constexpr Spot kIgnoredButton = {430, 355};  // a TButton keyed to "Close window"
inline constexpr Spot kWebSite = {520, 355};        // "Open URL" on "<Website>/about"
inline constexpr Spot kAboutOk = {240, 115};        // in the About window
// The grid: at (10, 10), pictures 64 x 48, cells 84 x 98 with titles.
inline constexpr Spot kGridOrigin = {10, 10};
inline constexpr int kCellWidth = 84;
inline constexpr int kCellHeight = 98;
inline constexpr int kPictureHeight = 48;

// Writes the pictures, project.ini and KVGUI.wui into the project folder
// (the scene is written by the caller).
void WriteConfigProject(const std::string& folder);

struct WindowPlace {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
};
// The visible window whose title is exactly `title`, waiting up to `ms`.
std::optional<WindowPlace> FindWindow(const std::string& title, int ms);
// Whether no visible window has that title (waiting up to `ms` for it to go).
bool WindowGone(const std::string& title, int ms);
// A left click at a point of a window.
bool ClickIn(const WindowPlace& window, int x, int y);
// Presses a key (xdotool's name) in the window that has the focus.
bool PressKey(const std::string& key);
// What a window manager does on minimize and restore: WM_STATE iconic and the
// window unmapped, then WM_STATE normal and mapped again.
bool MinimizeAndRestore(unsigned long window);
// What a window manager's close button does: WM_DELETE_WINDOW to the window.
bool AskToClose(unsigned long window);

}  // namespace kv::e2e
