/*
 * Builds the configuration window's test project and drives its windows from outside the program.
 * WriteConfigProject writes three solid pictures, project.ini and KVGUI.wui. The .wui holds a
 * count of two definitions, each made of a line-counted form text (from MainWindowText, AboutText
 * and Panel) followed by its action records. FindWindow and WindowGone poll FindWindowNow through
 * WaitFor, and FindWindowNow asks the xdotool command for a window's id and geometry; ClickIn uses
 * that geometry to turn window points into screen points. MinimizeAndRestore and AskToClose each
 * open their own X connection and send what a window manager would.
 */
#include "tests/e2e/config_fixture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "image/bitmap32.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"
#include "tests/e2e/e2e_fixture.h"

// Last: Xlib defines macros (None, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kv::e2e {
namespace {

// Truncates any old file; a path that cannot be opened also leaves the stream failed, so it throws
// just as a failed write does.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

// One 80 x 30 child panel block, indented to sit inside a form; its centre is (left + 40, top +
// 15), so pnlNext at (300, 260) is centred on (340, 275), the kNext spot the tests click.
std::string Panel(const std::string& name, int left, int top, int tag, const std::string& color,
                  const std::string& caption) {
  return "  object " + name + ": TPanel\r\n    Left = " + std::to_string(left) +
         "\r\n    Top = " + std::to_string(top) +
         "\r\n    Width = 80\r\n    Height = 30\r\n    Tag = " + std::to_string(tag) +
         "\r\n    Color = " + color + "\r\n    Caption = '" + caption +
         "'\r\n    BevelOuter = bvNone\r\n  end\r\n";
}

// The main form: its 600 x 400 client area and the lefts and tops below are what the header's
// spots are computed from; for example btnIgnored at (390, 340), 80 x 30, centres on (430, 355).
std::string MainWindowText() {
  std::string text =
      "object MainWindow: TfmSkin\r\n"
      "  Caption = '<ScreensaverName> Config'\r\n"
      "  ClientWidth = 600\r\n"
      "  ClientHeight = 400\r\n"
      "  Color = clBtnFace\r\n"
      "  ShowButtons = True\r\n"
      "  Visible = True\r\n"
      "  OnClose = FormClose\r\n"
      "  object Grid: TKVThumbnail2\r\n"
      "    Left = 10\r\n    Top = 10\r\n    Width = 270\r\n    Height = 380\r\n    Tag = 1\r\n"
      "    ShowCheckBox = True\r\n    ShowTitle = True\r\n    MultiRows = True\r\n"
      "    PictureWidth = 64\r\n    PictureHeight = 48\r\n"
      "  end\r\n"
      "  object Preview: TKVPreview\r\n"
      "    Left = 300\r\n    Top = 10\r\n    Width = 280\r\n    Height = 210\r\n    Tag = 1\r\n"
      "  end\r\n"
      "  object pnlShown: TPanel\r\n"
      "    Left = 300\r\n    Top = 230\r\n    Width = 60\r\n    Height = 20\r\n    Tag = 3\r\n"
      "    Color = clLime\r\n    Caption = ''\r\n    BevelOuter = bvNone\r\n"
      "  end\r\n"
      "  object pnlHidden: TPanel\r\n"
      "    Left = 370\r\n    Top = 230\r\n    Width = 60\r\n    Height = 20\r\n    Tag = 2\r\n"
      "    Color = clFuchsia\r\n    Caption = ''\r\n    BevelOuter = bvNone\r\n"
      "  end\r\n";
  text += Panel("pnlNext", 300, 260, 1, "clSilver", "Next");
  text += Panel("pnlPrev", 390, 260, 1, "clSilver", "Previous");
  text += Panel("pnlPreview", 480, 260, 1, "clSilver", "Full screen");
  text += Panel("pnlSettings", 300, 300, 1, "clSilver", "Settings");
  text += Panel("pnlWallpaper", 390, 300, 1, "clSilver", "Wallpaper");
  text += Panel("pnlAbout", 480, 300, 1, "clSilver", "About");
  text += Panel("pnlClose", 300, 340, 1, "clSilver", "Close");
  text += Panel("pnlSite", 480, 340, 1, "clSilver", "Web site");
  text +=
      "  object btnIgnored: TButton\r\n"
      "    Left = 390\r\n    Top = 340\r\n    Width = 80\r\n    Height = 30\r\n    Tag = 1\r\n"
      "    Caption = 'Ignored'\r\n    OnClick = btnIgnoredClick\r\n"
      "  end\r\n"
      "end\r\n";
  return text;
}

// The About form; pnlOK at (200, 100) is 80 x 30, so its centre is (240, 115).
std::string AboutText() {
  return "object About: TfmSkin\r\n"
         "  Caption = 'About <ScreensaverName>'\r\n"
         "  ClientWidth = 300\r\n"
         "  ClientHeight = 150\r\n"
         "  ShowButtons = True\r\n"
         "  object lblName: TLabel\r\n"
         "    Left = 20\r\n    Top = 20\r\n    Width = 200\r\n    Height = 20\r\n    Tag = 1\r\n"
         "    Caption = '<ScreensaverName>'\r\n"
         "  end\r\n" +
         Panel("pnlOK", 200, 100, 1, "clSilver", "OK") + "end\r\n";
}

// A definition: its form text, then its actions (key, kind, parameter).
std::string Definition(const std::string& text,
                       const std::vector<std::pair<std::string, std::string>>& actions,
                       const std::vector<std::string>& params) {
  // The leading number is the count of newlines in the form text, so each CRLF line counts once.
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  std::string out = std::to_string(lines) + "\r\n" + text;
  // Each action takes five lines (key, kind, parameter and two empty lines), so the first number
  // is 1 + 5n, counting the line that holds n; nine actions give 46, then 9.
  out += std::to_string(1 + 5 * actions.size()) + "\r\n" + std::to_string(actions.size()) + "\r\n";
  // params is read by the same index as actions, so it must be at least as long.
  for (size_t i = 0; i < actions.size(); ++i)
    out += actions[i].first + "\r\n" + actions[i].second + "\r\n" + params[i] + "\r\n\r\n\r\n";
  return out + "0\r\n";
}

// Runs the command through the shell and returns everything it printed; the result is empty when
// popen fails or the command prints nothing.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

std::optional<WindowPlace> FindWindowNow(const std::string& title) {
  // The name is anchored at both ends so only an exactly matching visible title is found; errors
  // are discarded, so no match gives an empty string.
  const std::string ids = Capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
  if (ids.empty()) return std::nullopt;
  WindowPlace place;
  // With several matches xdotool prints one id per line; stoul stops at the first newline, so the
  // first listed window is used.
  place.id = std::stoul(ids);
  const std::string shell = Capture("xdotool getwindowgeometry --shell " + std::to_string(place.id));
  // Reads the integer after "KEY=" in the shell-style output, or 0 when the key is missing.
  auto value = [&](const char* key) {
    const size_t at = shell.find(std::string(key) + "=");
    return at == std::string::npos ? 0 : std::stoi(shell.substr(at + std::string(key).size() + 1));
  };
  place.x = value("X");
  place.y = value("Y");
  place.width = value("WIDTH");
  place.height = value("HEIGHT");
  return place;
}

}  // namespace

// Pictures are 160 x 120 and opaque: the 0xFF000000 bits set full alpha over the header's RGB
// colours.
void WriteConfigProject(const std::string& folder) {
  SaveBmp(Bitmap32(160, 120, 0xFF000000u | kRedColor), folder + "/red.bmp");
  SaveBmp(Bitmap32(160, 120, 0xFF000000u | kBlueColor), folder + "/blue.bmp");
  const std::vector<uint8_t> jpeg = EncodeJpeg(Bitmap32(160, 120, 0xFF000000u | kGreenColor), 95);
  Write(folder + "/green.jpg", std::string(jpeg.begin(), jpeg.end()));
  // The FileList order and its 0/1 flags give the author's list, with red.bmp as the one unchecked
  // entry.
  Write(folder + "/project.ini",
        "[FileList]\r\nred.bmp=0\r\nscene.kvp=1\r\nblue.bmp=1\r\ngreen.jpg=1\r\n"
        "[General]\r\nProductName=E2E\r\nWebsite=http://localhost/bob's\r\n"
        "[Default]\r\nStretch=1\r\nProportional=0\r\nSound=0\r\nRandom=1\r\nDuration=600\r\n"
        "Transition=0\r\nShowImageMode=0\r\nDirectX=0\r\nDirectXQuality=1\r\n"
        "[Advance]\r\nMusicFile=\r\nPreviewFile=preview.bmp\r\n");
  // The leading 2 is the number of definitions that follow; btnIgnored shares pnlClose's kind, and
  // parameters pair with actions by position, so " About " goes to pnlAbout and "<Website>/about"
  // to pnlSite.
  Write(folder + "/KVGUI.wui", "2\r\n" +
                                   Definition(MainWindowText(),
                                              {{"pnlNext", "2"},
                                               {"pnlPrev", "3"},
                                               {"pnlPreview", "4"},
                                               {"pnlSettings", "5"},
                                               {"pnlWallpaper", "9"},
                                               {"pnlAbout", "1"},
                                               {"pnlClose", "6"},
                                               {"btnIgnored", "6"},
                                               {"pnlSite", "0"}},
                                              {"", "", "", "", "", " About ", "", "", "<Website>/about"}) +
                                   Definition(AboutText(), {{"pnlOK", "6"}}, {""}));
}

// Each poll stores its result in found, so a hit returns that place and a timeout returns nullopt.
std::optional<WindowPlace> FindWindow(const std::string& title, int ms) {
  std::optional<WindowPlace> found;
  WaitFor(ms, [&] { return (found = FindWindowNow(title)).has_value(); });
  return found;
}

// True as soon as one lookup finds no such window; false when it is still there after ms.
bool WindowGone(const std::string& title, int ms) {
  return WaitFor(ms, [&] { return !FindWindowNow(title).has_value(); });
}

// The point is shifted by the window's place, e.g. kNext (340, 275) in a window at (100, 50)
// becomes (440, 325); the pointer gets up to 2 s to arrive and 100 ms more to settle before the
// click.
bool ClickIn(const WindowPlace& window, int x, int y) {
  const int sx = window.x + x, sy = window.y + y;
  if (!Xdotool("mousemove " + std::to_string(sx) + " " + std::to_string(sy))) return false;
  WaitForPointer(sx, sy, 2000);
  SleepMs(100);
  return Xdotool("click 1");
}

bool PressKey(const std::string& key) { return Xdotool("key " + key); }

// WM_STATE is written as the 32-bit pair (state, 0) with itself as the type; each XSync makes the
// server apply the change before the 500 ms pauses that let the program react. Returns false only
// when no display opens.
bool MinimizeAndRestore(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  auto set_state = [&](long state) {
    const long data[2] = {state, 0};
    XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), 2);
  };
  set_state(IconicState);
  XUnmapWindow(display, window);
  XSync(display, False);
  SleepMs(500);
  set_state(NormalState);
  XMapWindow(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  SleepMs(500);
  return true;
}

// The ClientMessage goes straight to the window with no event mask, so it reaches the window's
// owner only; closing the display flushes it, and the result says only that XSendEvent accepted
// it.
bool AskToClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XCloseDisplay(display);
  return sent;
}

}  // namespace kv::e2e
