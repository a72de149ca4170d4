/*
 * Builds the form text of a screensaver's main and About windows from a WindowDesign and packs
 * both into one definition file string. MainWindow and AboutWindow write their objects through
 * FormText, whose Begin and End pairs control nesting and indentation. Each of the main window's
 * six picture buttons embeds three button pictures, drawn pixel by pixel with ButtonPicture and
 * OnGlyph, then stored as BMP hex. DesignedFormFile wraps each window's lines and its control
 * actions through Definition, main window first. Placeholders such as <ScreensaverName> are
 * written as literal text, not filled in here.
 */
#include "tools/kvtool/demo_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/bitmap32.h"
#include "image/bmp_codec.h"

namespace kv::tool {
namespace {

// Size of every button picture and of each button control.
constexpr int32_t kButtonW = 64;
constexpr int32_t kButtonH = 40;

// ---- button pictures ----------------------------------------------------------

enum class Glyph { Previous, Next, FullScreen, Settings, Wallpaper, Close };
enum class Look { Up, Over, Down };

// Scales each colour channel by f and clamps it to 0..255. The result is always opaque, whatever
// alpha rgb had. For example, 0x4A6A8A at 1.25 gives 0xFF5C84AC.
uint32_t Shade(uint32_t rgb, double f) {
  auto ch = [&](int shift) {
    const double v = ((rgb >> shift) & 0xFF) * f;
    return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Whether (x, y), relative to the glyph's centre, lies on the glyph.
bool OnGlyph(Glyph glyph, double x, double y) {
  switch (glyph) {
    case Glyph::Previous:
      // A left-pointing triangle with its tip at x = -8 and half-height 0.6 * (x + 8), reaching
      // 9.6 at x = 8.
      return x > -8 && x < 8 && std::abs(y) < (x + 8) * 0.6;
    case Glyph::Next:
      // Mirrors Previous across the vertical axis.
      return OnGlyph(Glyph::Previous, -x, y);
    case Glyph::FullScreen: {
      // A 26x20 rectangular outline three pixels thick, plus a right-pointing triangle inside it.
      const bool frame = std::abs(x) < 13 && std::abs(y) < 10 && (std::abs(x) > 10 || std::abs(y) > 7);
      const bool play = x > -4 && x < 6 && std::abs(y) < (6 - x) * 0.55;
      return frame || play;
    }
    case Glyph::Settings: {
      const double r = std::hypot(x, y);
      const double a = std::atan2(y, x);
      // Eight teeth: where cos(8a) > 0.2 the outer radius reaches 11.5, elsewhere it is 9, and a
      // hole of radius 4 stays clear.
      const double teeth = std::cos(a * 8) > 0.2 ? 11.5 : 9;
      return r < teeth && r > 4;
    }
    case Glyph::Wallpaper: {
      const bool frame = std::abs(x) < 13 && std::abs(y) < 10 && (std::abs(x) > 11 || std::abs(y) > 8);
      // Two Gaussian bumps form the hill line; points below it count as hills.
      const bool hills =
          y > 8 - 9 * std::exp(-std::pow((x + 3) / 6.0, 2)) - 5 * std::exp(-std::pow((x - 6) / 4.0, 2));
      const bool sun = std::hypot(x - 6, y + 4) < 2.5;
      return frame || (std::abs(x) < 11 && std::abs(y) < 8 && (hills || sun));
    }
    case Glyph::Close:
      // Two diagonal bars of half-width 2.2 inside an 18x18 square.
      return std::abs(x) < 9 && std::abs(y) < 9 && (std::abs(x - y) < 2.2 || std::abs(x + y) < 2.2);
  }
  return false;
}

// A rounded button face with a glossy gradient and a white glyph, on the
// window's colour.
Bitmap32 ButtonPicture(Glyph glyph, Look look, const WindowDesign& design) {
  const uint32_t face = design.buttonColour;
  // Over is lighter and Down darker. Alpha is masked off because Shade sets it and base is shaded
  // again below.
  const uint32_t base = look == Look::Over ? Shade(face, 1.25) & 0xFFFFFF : look == Look::Down ? Shade(face, 0.65) & 0xFFFFFF : face;
  const uint32_t backdrop = 0xFF000000u | design.windowColour;
  // Pixels outside the rounded face keep this backdrop.
  Bitmap32 picture(kButtonW, kButtonH, backdrop);
  const double offset = look == Look::Down ? 1 : 0;
  for (int32_t y = 0; y < kButtonH; ++y) {
    for (int32_t x = 0; x < kButtonW; ++x) {
      // dx and dy measure how far the pixel centre lies outside the face's inner rectangle, which
      // is inset 7 from each edge. For x = 0 on a middle row: |0.5 - 32| - 25 = 6.5, so corner is
      // 6.5, and the pixel is drawn in the outline shade.
      const double dx = std::max(0.0, std::abs(x + 0.5 - kButtonW / 2.0) - (kButtonW / 2.0 - 7));
      const double dy = std::max(0.0, std::abs(y + 0.5 - kButtonH / 2.0) - (kButtonH / 2.0 - 7));
      const double corner = std::hypot(dx, dy);
      // Beyond 6.5 the backdrop stays. Between 5.5 and 6.5 a one-pixel dark outline is drawn.
      if (corner > 6.5) continue;
      const double t = double(y) / kButtonH;
      // A vertical gradient: Up and Over go from 1.3 at the top to about 0.8 at the bottom, and
      // Down goes from 1.15 to about 0.85.
      uint32_t c = Shade(base, look == Look::Down ? 1.15 - 0.3 * t : 1.3 - 0.5 * t);
      if (corner > 5.5) c = Shade(base, 0.6);
      // For Down, the glyph is sampled one pixel lower and further right. Over gives the glyph a
      // different colour from the other two looks.
      if (OnGlyph(glyph, x + 0.5 - kButtonW / 2.0 - offset, y + 0.5 - kButtonH / 2.0 - offset))
        c = look == Look::Over ? 0xFFFFF6C8u : 0xFFFFFFFFu;
      picture.SetPixel(x, y, c);
    }
  }
  return picture;
}

// ---- form text ------------------------------------------------------------------

std::string Hex(const std::vector<uint8_t>& bytes) {
  // Upper-case digits, high nibble first, two characters per byte.
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A picture property: the graphic class name, the size and the bitmap file.
std::vector<std::string> PictureProperty(const std::string& name, const Bitmap32& picture,
                                         const std::string& indent) {
  // Layout: the class name "TBitmap" prefixed by its length 7, then the BMP size as four
  // little-endian bytes, then the BMP bytes.
  const std::vector<uint8_t> file = EncodeBmp(picture);
  std::vector<uint8_t> data = {7, 'T', 'B', 'i', 't', 'm', 'a', 'p'};
  const auto size = static_cast<uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(size >> (8 * i)));
  data.insert(data.end(), file.begin(), file.end());
  const std::string hex = Hex(data);
  std::vector<std::string> lines = {indent + name + " = {"};
  // 64 hex characters, or 32 bytes, per line. The closing brace goes onto the last data line.
  for (size_t i = 0; i < hex.size(); i += 64) lines.push_back(indent + "  " + hex.substr(i, 64));
  lines.back() += "}";
  return lines;
}

// Collects form lines. Begin opens an object and indents its properties two spaces deeper, and End
// closes it, so calls must pair. Lines inserts text unchanged, so callers pass Indent()
// themselves.
class FormText {
 public:
  void Line(const std::string& text) { lines_.push_back(std::string(depth_ * 2, ' ') + text); }
  void Lines(const std::vector<std::string>& lines) {
    lines_.insert(lines_.end(), lines.begin(), lines.end());
  }
  void Begin(const std::string& name, const std::string& cls, int32_t left, int32_t top, int32_t width,
             int32_t height, int32_t tag = 1) {
    Line("object " + name + ": " + cls);
    ++depth_;
    Line("Left = " + std::to_string(left));
    Line("Top = " + std::to_string(top));
    Line("Width = " + std::to_string(width));
    Line("Height = " + std::to_string(height));
    // Tag defaults to 1.
    Line("Tag = " + std::to_string(tag));
  }
  void End() {
    --depth_;
    Line("end");
  }
  std::string Indent() const { return std::string(depth_ * 2, ' '); }
  const std::vector<std::string>& Text() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  int depth_ = 0;
};

// Bold plus underline gives "[fsBold, fsUnderline]", and neither gives "[]".
void Font(FormText& f, int32_t height, const std::string& color, bool bold, bool underline = false) {
  f.Line("Font.Charset = DEFAULT_CHARSET");
  f.Line("Font.Color = " + color);
  f.Line("Font.Height = " + std::to_string(height));
  f.Line("Font.Name = 'Tahoma'");
  std::string style;
  if (bold) style = "fsBold";
  if (underline) style += std::string(style.empty() ? "" : ", ") + "fsUnderline";
  f.Line("Font.Style = [" + style + "]");
}

void PictureButton(FormText& f, const std::string& name, Glyph glyph, int32_t left, int32_t top,
                   const std::string& hint, const WindowDesign& design) {
  // One picture each for the up, over and down states.
  f.Begin(name, "TMyButton", left, top, kButtonW, kButtonH);
  f.Line("Hint = '" + hint + "'");
  f.Line("ShowHint = True");
  f.Line("ShowCaption = False");
  f.Lines(PictureProperty("ButtonUp.Data", ButtonPicture(glyph, Look::Up, design), f.Indent()));
  f.Lines(PictureProperty("ButtonOver.Data", ButtonPicture(glyph, Look::Over, design), f.Indent()));
  f.Lines(PictureProperty("ButtonDown.Data", ButtonPicture(glyph, Look::Down, design), f.Indent()));
  f.End();
}

void Label(FormText& f, const std::string& name, const std::string& caption, int32_t left, int32_t top,
           int32_t width, int32_t height, int32_t fontHeight, const std::string& color, bool bold) {
  f.Begin(name, "TLabel", left, top, width, height);
  f.Line("AutoSize = False");
  f.Line("Caption = '" + caption + "'");
  // Names such as "Sun & Sea" keep their "&".
  f.Line("ShowAccelChar = False");
  f.Line("Transparent = True");
  Font(f, fontHeight, color, bold);
  f.End();
}

// A colour property value: the form text's $00BBGGRR.
std::string Colour(uint32_t rgb) {
  static const char* digits = "0123456789ABCDEF";
  // Swaps red and blue: 0x4A6A8A becomes 0x8A6A4A and is written as "$008A6A4A".
  const uint32_t bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  std::string out = "$00";
  // Six digits, from the top nibble down.
  for (int shift = 20; shift >= 0; shift -= 4) out += digits[(bgr >> shift) & 15];
  return out;
}

constexpr int32_t kThumbW = 112;
constexpr int32_t kThumbH = 84;
constexpr int32_t kPreviewW = 456;
constexpr int32_t kClientH = 600;

// Grid columns for the number of pictures: a few show large, many in more
// columns; the grid scrolls beyond its height.
int32_t GridColumns(int32_t pictures) { return pictures <= 6 ? 2 : pictures <= 30 ? 3 : 4; }

// Cells are the thumbnail plus 20 pixels; the rest is border and scroll bar.
int32_t GridWidth(int32_t pictures) { return GridColumns(pictures) * (kThumbW + 20) + 24; }

// 16-pixel margins on both sides and a 12-pixel gap. For 5 pictures: 2 grid columns, a grid
// 2*132+24 = 288 wide, and 788 in all.
int32_t ClientWidth(const WindowDesign& design) { return 16 + GridWidth(design.pictures) + 12 + kPreviewW + 16; }

void LinkLabel(FormText& f, const std::string& name, const std::string& caption, int32_t top, int32_t width,
               const WindowDesign& design) {
  // Sits at left 16 under the grid, as wide as it and 18 high, underlined in linkColour.
  f.Begin(name, "TLabel", 16, top, width, 18);
  f.Line("Caption = '" + caption + "'");
  f.Line("ShowAccelChar = False");
  f.Line("Cursor = crHandPoint");
  f.Line("Transparent = True");
  Font(f, -12, Colour(design.linkColour), false, true);
  f.End();
}

std::vector<std::string> MainWindow(const WindowDesign& design) {
  const int32_t width = ClientWidth(design);
  const int32_t gridW = GridWidth(design.pictures);
  const int32_t right = 16 + gridW + 12;
  FormText f;
  // Top-level lines are spelled with their two spaces, since the depth is still 0. The final "end"
  // closes this object.
  f.Line("object MainWindow: TfmSkin");
  f.Line("  Left = 0");
  f.Line("  Top = 0");
  f.Line("  Caption = '<ScreensaverName>'");
  f.Line("  ClientWidth = " + std::to_string(width));
  f.Line("  ClientHeight = " + std::to_string(kClientH));
  f.Line("  Color = " + Colour(design.windowColour));
  f.Line("  ShowButtons = True");
  f.Line("  MinimizeButton = True");
  f.Line("  Visible = True");
  f.Line("  OnShow = FormShow");
  f.Line("  PixelsPerInch = 96");
  f.Line("  TextHeight = 13");
  f.Begin("pnlHeader", "TPanel", 0, 0, width, 64);
  f.Line("Color = " + Colour(design.headerColour));
  f.Line("BevelOuter = bvNone");
  f.Line("Caption = ''");
  Label(f, "lblTitle", "<ScreensaverName>", 20, 10, width - 40, 30, -24, "clWhite", true);
  // The subtitle is left out only when the publisher is empty and the subtitle names
  // <CompanyName>.
  if (!design.publisher.empty() || design.subtitle.find("<CompanyName>") == std::string::npos) {
    Label(f, "lblSubtitle", design.subtitle, 22, 40, width - 40, 18, -12, "$00F0D8B0", false);
  }
  f.End();

  f.Begin("Thumbs", "TKVThumbnail2", 16, 80, gridW, 420);
  f.Line("Color = " + Colour(design.gridColour));
  f.Line("Font.Color = clWhite");
  f.Line("ShowCheckBox = True");
  f.Line("ShowTitle = True");
  f.Line("MultiRows = True");
  f.Line("PictureWidth = " + std::to_string(kThumbW));
  f.Line("PictureHeight = " + std::to_string(kThumbH));
  f.End();

  // A 456x344 frame drawn with a 2-pixel pen. The preview inside it is inset 4 pixels on every
  // side, at 448x336.
  f.Begin("shpFrame", "TMyShape", right, 80, kPreviewW, 344);
  f.Line("Brush.Color = clBlack");
  f.Line("Pen.Color = " + Colour(design.buttonColour));
  f.Line("Pen.Width = 2");
  f.End();
  f.Begin("Preview", "TKVPreview", right + 4, 84, kPreviewW - 8, 336);
  f.Line("Hint = 'The selected picture'");
  f.Line("ShowHint = True");
  f.End();

  const struct {
    const char* name;
    Glyph glyph;
    const char* hint;
  } buttons[] = {{"btnPrevious", Glyph::Previous, "Previous picture"},
                 {"btnNext", Glyph::Next, "Next picture"},
                 {"btnFullScreen", Glyph::FullScreen, "Preview the selected picture full screen"},
                 {"btnSettings", Glyph::Settings, "Settings"},
                 {"btnWallpaper", Glyph::Wallpaper, "Set the selected picture as the wallpaper"},
                 {"btnClose", Glyph::Close, "Close"}};
  // Six 64-wide buttons with 12-pixel gaps span 444 pixels from right + 8, ending at right + 452,
  // inside the 456-wide frame.
  int32_t left = right + 8;
  for (const auto& b : buttons) {
    PictureButton(f, b.name, b.glyph, left, 436, b.hint, design);
    left += kButtonW + 12;
  }

  // Three nested objects, closed by the three End calls below.
  f.Begin("Pages", "TPageControl", right, 488, kPreviewW, 96);
  f.Line("ActivePage = tabTips");
  // The tab sheet takes Tag 0 instead of the default 1.
  f.Begin("tabTips", "TTabSheet", 4, 24, kPreviewW - 8, 68, 0);
  f.Line("Caption = 'Tips'");
  f.Begin("memTips", "TMyMemo", 0, 0, kPreviewW - 8, 68);
  f.Line("Align = alClient");
  f.Line("BorderStyle = bsNone");
  f.Line("Color = $00F4EEE8");
  f.Line("ReadOnly = True");
  f.Line("WordWrap = True");
  f.Line("Lines.Strings = (");
  f.Line("  'Untick the pictures to leave out of the show (\"checked images\" in the'");
  f.Line("  'settings). The arrows step through the pictures; the play button shows the'");
  f.Line("  'selected one full screen until you move the mouse or press a key.')");
  f.End();
  f.End();
  f.End();

  // The website label appears only when there is a website, and DesignedFormFile adds its action
  // under the same condition.
  if (!design.website.empty()) LinkLabel(f, "lblWebsite", "<Website>", 512, gridW, design);
  LinkLabel(f, "lblAbout", "About <ScreensaverName>...", 540, gridW, design);
  f.Line("end");
  return f.Text();
}

// A fixed 380x220 window.
std::vector<std::string> AboutWindow(const WindowDesign& design) {
  FormText f;
  f.Line("object About: TfmSkin");
  f.Line("  Caption = 'About <ScreensaverName>'");
  f.Line("  ClientWidth = 380");
  f.Line("  ClientHeight = 220");
  f.Line("  Color = $00F4EEE8");
  f.Line("  ShowButtons = True");
  f.Begin("shpBand", "TMyShape", 0, 0, 380, 8);
  f.Line("Brush.Color = " + Colour(design.headerColour));
  f.Line("Pen.Style = psClear");
  f.End();
  Label(f, "lblProduct", "<ScreensaverName>", 24, 30, 340, 34, -26, Colour(design.headerColour), true);
  // The company label appears only when there is a publisher.
  if (!design.publisher.empty()) Label(f, "lblCompany", "Made by <CompanyName>", 24, 76, 340, 18, -13, "clBlack", false);
  Label(f, "lblNote", design.aboutNote, 24, 104, 340, 18, -12, "clGray", false);
  f.Begin("bvlLine", "TMyBevel", 24, 140, 332, 2);
  f.Line("Shape = bsTopLine");
  f.End();
  f.Begin("btnOK", "TBitBtn", 280, 172, 80, 28);
  f.Line("Caption = 'OK'");
  f.Line("TabOrder = 0");
  f.End();
  f.Line("end");
  return f.Text();
}

// One control's action: the control's name, a numeric kind and a parameter text.
struct DesignedAction {
  std::string control;
  int kind;
  std::string param;
};

// Each line ends in CRLF. Layout: the line count, the lines, then 1 + 5 * actions (the count of
// lines after it), the action count, five lines per action (control, kind, param and two empty
// lines), and a closing "0". With 8 actions the middle count is 41.
std::string Definition(const std::vector<std::string>& text, const std::vector<DesignedAction>& actions) {
  std::string out = std::to_string(text.size()) + "\r\n";
  for (const std::string& line : text) out += line + "\r\n";
  out += std::to_string(1 + 5 * actions.size()) + "\r\n" + std::to_string(actions.size()) + "\r\n";
  for (const DesignedAction& a : actions)
    out += a.control + "\r\n" + std::to_string(a.kind) + "\r\n" + a.param + "\r\n\r\n\r\n";
  return out + "0\r\n";
}

}  // namespace

// Colours are left at the WindowDesign defaults.
WindowDesign DemoWindowDesign() {
  WindowDesign design;
  design.productName = "Demo Scenes";
  design.publisher = "kvtool";
  design.website = "https://example.org/demo-scenes";
  design.subtitle = "Animated scenes by <CompanyName>";
  design.aboutNote = "Scenes with rippling water, snow and rain.";
  design.pictures = 5;
  return design;
}

WindowDesign StockWindowDesign(std::string productName, std::string publisher, std::string website,
                               int32_t pictures) {
  WindowDesign design;
  design.productName = std::move(productName);
  design.publisher = std::move(publisher);
  design.website = std::move(website);
  design.subtitle = "Photographs by <CompanyName>";
  // Uses "picture." only for exactly one picture.
  design.aboutNote = "A slide show of " + std::to_string(pictures) + (pictures == 1 ? " picture." : " pictures.");
  design.pictures = pictures;
  design.windowColour = 0x202020;
  design.headerColour = 0x303840;
  design.gridColour = 0x2A2A2A;
  design.buttonColour = 0x4A6A8A;
  design.linkColour = 0xA0C8F0;
  return design;
}

// The leading "2" counts the two definitions that follow, main window then About.
std::string DesignedFormFile(const WindowDesign& design) {
  std::vector<DesignedAction> actions = {{"btnPrevious", 3, ""}, {"btnNext", 2, ""},     {"btnFullScreen", 4, ""},
                                         {"btnSettings", 5, ""}, {"btnWallpaper", 9, ""}, {"btnClose", 6, ""}};
  if (!design.website.empty()) actions.push_back({"lblWebsite", 0, "<Website>"});
  actions.push_back({"lblAbout", 1, "About"});
  return "2\r\n" + Definition(MainWindow(design), actions) + Definition(AboutWindow(design), {{"btnOK", 6, ""}});
}

}  // namespace kv::tool
