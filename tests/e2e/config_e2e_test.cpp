#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "base/ini_file.h"
#include "image/bmp_codec.h"
#include "tests/e2e/config_fixture.h"
#include "tests/e2e/e2e_fixture.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

// The preferences file's "Setting" keys and "Files" keys as one text.
std::string Summary(const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  if (!ini.Exists()) return "<missing>";
  std::string text;
  for (const std::string& key : ini.ReadSection("Setting"))
    text += key + "=" + *ini.Value("Setting", key) + " ";
  text += "Files:";
  for (const std::string& key : ini.ReadSection("Files")) text += " " + key;
  return text;
}

class ConfigWindow : public ::testing::Test {
 protected:
  // Starts the screensaver and waits for its main window.
  WindowPlace Open(const std::vector<std::string>& args = {"/C"}, const std::vector<std::string>& env = {}) {
    pid_ = fixture_.Start(args, env);
    return Wait(kMainCaption);
  }
  WindowPlace Wait(const std::string& title) {
    const auto window = FindWindow(title, 15000);
    EXPECT_TRUE(window) << "no window \"" << title << "\" (runtime state " << fixture_.WaitExit(pid_, 0)
                        << ")";
    SleepMs(300);
    return window.value_or(WindowPlace{});
  }
  uint32_t At(const WindowPlace& w, Spot s) const { return Pixel(w.x + s.x, w.y + s.y); }
  // Waits until the preview shows `color`.
  bool PreviewShows(const WindowPlace& w, uint32_t color) {
    return WaitFor(5000, [&] { return Near(At(w, kPreviewSpot), color); });
  }
  // Closes the main window with its "Close window" panel; the exit code.
  int CloseWindow(const WindowPlace& w) {
    ClickIn(w, kClose.x, kClose.y);
    return fixture_.WaitExit(pid_, 10000);
  }
  std::string Prefs() const { return fixture_.Folder() + "/E2E.ini"; }
  // The centre of the check box of the grid's cell `item` (three columns).
  static Spot CheckBox(int item) {
    const int column = item % 3, row = item / 3;
    return {kGridOrigin.x + column * kCellWidth + 18,
            kGridOrigin.y + row * kCellHeight + kPictureHeight + 11};
  }

  ShowFixture fixture_{ShowFixture::Content::kConfiguration};
  pid_t pid_ = 0;
};

TEST_F(ConfigWindow, OpensCentredWithItsCaptionAndTagsDecideVisibility) {
  const WindowPlace w = Open();
  EXPECT_EQ(w.width, kClientWidth);
  EXPECT_EQ(w.height, kClientHeight);
  EXPECT_NEAR(w.x, (1280 - kClientWidth) / 2, 2);
  EXPECT_NEAR(w.y, (720 - kClientHeight) / 2, 2);
  EXPECT_TRUE(Near(At(w, kShownPanel), 0x00FF00)) << std::hex << At(w, kShownPanel);
  EXPECT_FALSE(Near(At(w, kHiddenPanel), 0xFF00FF)) << std::hex << At(w, kHiddenPanel);
  // The scene comes first (the author unchecked the red picture).
  EXPECT_TRUE(PreviewShows(w, kSceneYellow)) << std::hex << At(w, kPreviewSpot);
  if (const char* shot = std::getenv("KV_E2E_SHOT"))
    std::system((std::string("import -window root ") + shot).c_str());
  // A TButton keyed to "Close window" runs nothing.
  ClickIn(w, kIgnoredButton.x, kIgnoredButton.y);
  EXPECT_EQ(fixture_.WaitExit(pid_, 500), -1);
  EXPECT_EQ(CloseWindow(w), 0);
  EXPECT_FALSE(fs::exists(fixture_.Workspace()));
}

TEST_F(ConfigWindow, NextAndPreviousChangeThePreview) {
  const WindowPlace w = Open();
  ASSERT_TRUE(PreviewShows(w, kSceneYellow));
  ClickIn(w, kNext.x, kNext.y);
  EXPECT_TRUE(PreviewShows(w, kBlueColor)) << std::hex << At(w, kPreviewSpot);
  ClickIn(w, kNext.x, kNext.y);
  EXPECT_TRUE(PreviewShows(w, kGreenColor)) << std::hex << At(w, kPreviewSpot);
  ClickIn(w, kPrevious.x, kPrevious.y);
  EXPECT_TRUE(PreviewShows(w, kBlueColor)) << std::hex << At(w, kPreviewSpot);
  EXPECT_EQ(CloseWindow(w), 0);
}

TEST_F(ConfigWindow, GridCheckBoxAndCloseWriteFilesAndIndex) {
  const WindowPlace w = Open();
  // Uncheck blue (window position 1, the author's 2), then select green (the
  // author's 3).
  const Spot box = CheckBox(1);
  ClickIn(w, box.x, box.y);
  SleepMs(300);
  ClickIn(w, kNext.x, kNext.y);
  ClickIn(w, kNext.x, kNext.y);
  ClickIn(w, kNext.x, kNext.y);
  ClickIn(w, kPrevious.x, kPrevious.y);
  ASSERT_TRUE(PreviewShows(w, kGreenColor)) << std::hex << At(w, kPreviewSpot);
  EXPECT_EQ(CloseWindow(w), 0);
  EXPECT_EQ(Summary(Prefs()), "Index=3 Files: 2");
  EXPECT_FALSE(fs::exists(fixture_.Workspace()));

  // The next run shows what was saved: green selected, blue unchecked.
  const WindowPlace again = Open();
  EXPECT_TRUE(PreviewShows(again, kGreenColor)) << std::hex << At(again, kPreviewSpot);
  // Closing by the title bar's close button saves the same.
  AskToClose(again.id);
  EXPECT_EQ(fixture_.WaitExit(pid_, 10000), 0);
  EXPECT_EQ(Summary(Prefs()), "Index=3 Files: 2");
}

// Minimize and restore show the window again: the user's choices stay.
TEST_F(ConfigWindow, MinimizeAndRestoreKeepTheUsersChoices) {
  const WindowPlace w = Open();
  const Spot box = CheckBox(1);
  ClickIn(w, box.x, box.y);  // unchecks and selects blue
  SleepMs(300);
  ClickIn(w, kNext.x, kNext.y);
  ASSERT_TRUE(PreviewShows(w, kGreenColor)) << std::hex << At(w, kPreviewSpot);
  ASSERT_TRUE(MinimizeAndRestore(w.id));
  EXPECT_TRUE(PreviewShows(w, kGreenColor)) << std::hex << At(w, kPreviewSpot);
  EXPECT_EQ(CloseWindow(w), 0);
  EXPECT_EQ(Summary(Prefs()), "Index=3 Files: 2");
}

TEST_F(ConfigWindow, SettingsOkWritesTheNineValuesCancelNothing) {
  const WindowPlace w = Open();
  ClickIn(w, kSettings.x, kSettings.y);
  WindowPlace dialog = Wait("Settings");
  EXPECT_EQ(dialog.width, 493);
  EXPECT_EQ(dialog.height, 274);
  ClickIn(dialog, 437, 242);  // Cancel
  ASSERT_TRUE(WindowGone("Settings", 5000));
  EXPECT_FALSE(fs::exists(Prefs()));

  ClickIn(w, kSettings.x, kSettings.y);
  dialog = Wait("Settings");
  ClickIn(dialog, 319 + 22 + 8, 15 + 22 + 8);    // "Enable Music" on
  ClickIn(dialog, 13 + 237 + 10, 142 + 81 + 6);  // "Reset"
  ClickIn(dialog, 357, 242);                     // OK
  ASSERT_TRUE(WindowGone("Settings", 5000));
  EXPECT_EQ(Summary(Prefs()),
            "ImageSize=1 ImageMode=0 Speed=10 Sound=0 Music=1 Transition=0 Duration=600 DirectX=0 "
            "DirectXQuality=1 Files:");
  EXPECT_EQ(CloseWindow(w), 0);
}

TEST_F(ConfigWindow, ShowWindowOpensTheNestedWindow) {
  const WindowPlace w = Open();
  ClickIn(w, kAbout.x, kAbout.y);
  const WindowPlace about = Wait(kAboutCaption);
  EXPECT_EQ(about.width, 300);
  ClickIn(about, kAboutOk.x, kAboutOk.y);
  EXPECT_TRUE(WindowGone(kAboutCaption, 5000));
  EXPECT_TRUE(FindWindow(kMainCaption, 1000));
  EXPECT_EQ(CloseWindow(w), 0);
}

TEST_F(ConfigWindow, PreviewSelectedFileRunsTheShowAndReturns) {
  const WindowPlace w = Open();
  ClickIn(w, kNext.x, kNext.y);
  ASSERT_TRUE(PreviewShows(w, kBlueColor));
  ClickIn(w, kPreviewFile.x, kPreviewFile.y);
  // The blue picture alone, stretched over the scaled 4:3 frame: 960 x 720
  // between black bars on the 16:9 screen.
  EXPECT_TRUE(
      WaitFor(15000, [] { return Near(Pixel(165, 5), kBlueColor) && Near(Pixel(1114, 710), kBlueColor); }))
      << std::hex << Pixel(165, 5);
  EXPECT_TRUE(Near(Pixel(5, 5), 0x000000) && Near(Pixel(1274, 710), 0x000000));
  SleepMs(500);
  PressKey("a");
  EXPECT_TRUE(WaitFor(10000, [&] { return Near(At(w, kShownPanel), 0x00FF00); })) << "the window is not back";
  EXPECT_TRUE(Near(Pixel(5, 5), 0x000000));
  EXPECT_EQ(fixture_.WaitExit(pid_, 0), -1);
  EXPECT_EQ(CloseWindow(w), 0);
}

TEST_F(ConfigWindow, WallpaperWritesTheScenesBackground) {
  const std::string bin = fixture_.Folder() + "/bin";
  fs::create_directory(bin);
  const std::string log = fixture_.Folder() + "/gsettings.log";
  {
    std::ofstream script(bin + "/gsettings");
    script << "#!/bin/sh\necho \"$@\" >> '" << log << "'\n";
  }
  ::chmod((bin + "/gsettings").c_str(), 0755);
  const std::string path = "PATH=" + bin + ":" + std::getenv("PATH");
  const WindowPlace w = Open({"/C"}, {path, "XDG_CURRENT_DESKTOP=GNOME"});
  const std::string target = fixture_.Screensaver() + ".bmp";

  // Escape declines.
  ClickIn(w, kWallpaper.x, kWallpaper.y);
  Wait("Confirm");
  PressKey("Escape");
  ASSERT_TRUE(WindowGone("Confirm", 5000));
  EXPECT_FALSE(fs::exists(target));

  // Enter accepts: the scene's background (not its grey preview) is saved.
  ClickIn(w, kWallpaper.x, kWallpaper.y);
  Wait("Confirm");
  PressKey("Return");
  ASSERT_TRUE(WaitFor(10000, [&] { return fs::exists(log); }));
  std::ifstream in(target, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Bitmap32 saved = DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(saved.Width(), kSceneWidth);
  EXPECT_EQ(saved.Height(), kSceneHeight);
  EXPECT_TRUE(Near(saved.Pixel(kSceneWidth - 20, kWaterTop - 20) & 0xFFFFFF, kBlockColors[3]));
  std::ifstream logIn(log);
  std::string first;
  std::getline(logIn, first);
  EXPECT_EQ(first.rfind("set org.gnome.desktop.background picture-uri file://", 0), 0u) << first;
  EXPECT_NE(first.find("E2E.scr.bmp"), std::string::npos) << first;
  EXPECT_EQ(CloseWindow(w), 0);
}

TEST_F(ConfigWindow, WithoutADesktopSessionTheWallpaperIsOnlySaved) {
  const WindowPlace w = Open({"/C"}, {"XDG_CURRENT_DESKTOP=", "DESKTOP_SESSION="});
  ClickIn(w, kNext.x, kNext.y);
  ASSERT_TRUE(PreviewShows(w, kBlueColor));
  ClickIn(w, kWallpaper.x, kWallpaper.y);
  Wait("Confirm");
  PressKey("Return");
  const std::string target = fixture_.Screensaver() + ".bmp";
  ASSERT_TRUE(WaitFor(10000, [&] { return fs::exists(target); }));
  // One box says where the picture went and why the desktop kept its own.
  ASSERT_TRUE(FindWindow(" ", 5000));
  PressKey("Return");
  EXPECT_TRUE(WindowGone(" ", 5000));
  ClickIn(w, kNext.x, kNext.y);
  EXPECT_TRUE(PreviewShows(w, kGreenColor));
  EXPECT_EQ(CloseWindow(w), 0);
  std::ifstream in(target, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Bitmap32 saved = DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(saved.Width(), 160);
  EXPECT_TRUE(Near(saved.Pixel(80, 60) & 0xFFFFFF, kBlueColor));
}

TEST_F(ConfigWindow, OpenUrlHandsTheSubstitutedAddressToTheDesktop) {
  const std::string bin = fixture_.Folder() + "/bin";
  fs::create_directory(bin);
  const std::string log = fixture_.Folder() + "/opened.log";
  {
    std::ofstream script(bin + "/xdg-open");
    script << "#!/bin/sh\necho \"$@\" >> '" << log << "'\n";
  }
  ::chmod((bin + "/xdg-open").c_str(), 0755);
  const WindowPlace w = Open({"/C"}, {"PATH=" + bin + ":" + std::getenv("PATH")});
  ClickIn(w, kWebSite.x, kWebSite.y);
  ASSERT_TRUE(WaitFor(10000, [&] { return fs::exists(log); }));
  SleepMs(200);
  std::ifstream in(log);
  std::string line;
  std::getline(in, line);
  // The apostrophe comes out doubled, as the substitution writes it.
  EXPECT_EQ(line, "http://localhost/bob''s/about");
  EXPECT_EQ(CloseWindow(w), 0);
}

TEST_F(ConfigWindow, StartedWithoutScrOrSlashCNothingIsReadOrWritten) {
  const std::string exe = fixture_.Folder() + "/saver.exe";
  fs::copy_file(fixture_.Screensaver(), exe);
  ::chmod(exe.c_str(), 0755);
  const std::string prefs = fixture_.Folder() + "/saver.ini";
  { std::ofstream(prefs) << "[Setting]\nIndex=2\n"; }
  // The fixture starts its own screensaver: run the copy under its name.
  fs::rename(fixture_.Screensaver(), fixture_.Folder() + "/E2E.orig");
  fs::create_symlink(exe, fixture_.Screensaver());
  const WindowPlace w = Open({});
  // "Index" is not read: the first picture, the scene, is selected.
  EXPECT_TRUE(PreviewShows(w, kSceneYellow)) << std::hex << At(w, kPreviewSpot);
  ClickIn(w, kSettings.x, kSettings.y);
  const WindowPlace dialog = Wait("Settings");
  ClickIn(dialog, 357, 242);  // OK is disabled
  SleepMs(500);
  EXPECT_TRUE(FindWindow("Settings", 100));
  PressKey("Escape");
  ASSERT_TRUE(WindowGone("Settings", 5000));
  ClickIn(w, kNext.x, kNext.y);
  EXPECT_EQ(CloseWindow(w), 0);
  EXPECT_EQ(Summary(prefs), "Index=2 Files:");
  EXPECT_FALSE(fs::exists(fixture_.Folder() + "/E2E.ini"));
}

// kvtool pack refuses such form files, so the packed one, the payload's last
// record, is replaced in the screensaver: its size, then its bytes.
void ReplaceFormRecord(const std::string& scr, const std::string& packed, const std::string& form) {
  std::ifstream in(scr, std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(image.size(), packed.size() + 4);
  ASSERT_EQ(image.substr(image.size() - packed.size()), packed);
  image.resize(image.size() - packed.size() - 4);
  for (int i = 0; i < 4; ++i) image += static_cast<char>(form.size() >> (8 * i));
  std::ofstream(scr, std::ios::binary | std::ios::trunc) << image << form;
}

TEST_F(ConfigWindow, AMissingMainWindowOrADamagedFormFileIsShownAndEndsWithOne) {
  std::ifstream in(fixture_.Folder() + "/project/KVGUI.wui", std::ios::binary);
  std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* form : {"1\r\n1\r\nobject About: TForm\r\n0\r\n0\r\n", "two\r\n"}) {
    ReplaceFormRecord(fixture_.Screensaver(), packed, form);
    packed = form;
    pid_ = fixture_.Start({"/C"});
    // The message box (titled with the application's blank title) says why.
    ASSERT_TRUE(FindWindow(" ", 15000)) << form;
    EXPECT_FALSE(FindWindow(kMainCaption, 100));
    PressKey("Return");
    EXPECT_EQ(fixture_.WaitExit(pid_, 10000), 1) << form;
    EXPECT_FALSE(fs::exists(fixture_.Workspace()));
  }
}

// The bytes of a picture value as a form text's hex lines.
std::string HexLines(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "{\r\n";
  for (size_t i = 0; i < bytes.size(); i += 32) {
    text += "      ";
    for (size_t j = i; j < std::min(bytes.size(), i + 32); ++j) {
      text += kDigits[static_cast<uint8_t>(bytes[j]) >> 4];
      text += kDigits[static_cast<uint8_t>(bytes[j]) & 15];
    }
    text += i + 32 >= bytes.size() ? "}\r\n" : "\r\n";
  }
  return text;
}

std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// An 8192 x 8191 run-length bitmap of about 1 KB (its palette and an end
// mark), as a TBitmap value.
std::string RunLengthBomb() {
  const uint32_t offset = 14 + 40 + 1024;
  const std::string bmp = "BM" + Le(offset + 2, 4) + Le(0, 4) + Le(offset, 4) + Le(40, 4) + Le(8192, 4) +
                          Le(8191, 4) + Le(1, 2) + Le(8, 2) + Le(1, 4) + Le(2, 4) + Le(0, 8) + Le(256, 4) +
                          Le(0, 4) + std::string(1024, '\0') + std::string("\0\1", 2);
  return "\7TBitmap" + Le(static_cast<uint32_t>(bmp.size()), 4) + bmp;
}

// An empty placeable metafile that claims 8192 x 8191 pixels, as a TMetafile value.
std::string MetafileBomb() {
  std::string header = Le(0x9AC6CDD7u, 4) + Le(0, 2) + Le(0, 4) + Le(8192, 2) + Le(8191, 2) + Le(96, 2) + Le(0, 4);
  uint32_t sum = 0;
  for (size_t i = 0; i < header.size(); i += 2)
    sum ^= static_cast<uint8_t>(header[i]) | static_cast<uint8_t>(header[i + 1]) << 8;
  header += Le(sum, 2);
  const std::string wmf = header + Le(1, 2) + Le(9, 2) + Le(0x0300, 2) + Le(12, 4) + Le(0, 2) + Le(3, 4) +
                          Le(0, 2) + Le(3, 4) + Le(0, 2);
  return "\11TMetafile" + Le(static_cast<uint32_t>(wmf.size()), 4) + wmf;
}

// The main window with eight images (drawn 1:1) holding `value`: a form
// file of about 21 KB for the bitmaps.
std::string PictureBombForm(const std::string& value) {
  std::string text = std::string("object MainWindow: TfmSkin\r\n  Caption = '<ScreensaverName> Config'\r\n") +
                     "  ClientWidth = 600\r\n  ClientHeight = 400\r\n  Visible = True\r\n";
  for (int i = 0; i < 8; ++i) {
    text += "  object Img" + std::to_string(i) + ": TImage\r\n    Left = " + std::to_string(10 + 70 * i) +
            "\r\n    Top = 10\r\n    Width = 60\r\n    Height = 60\r\n    Picture.Data = " +
            HexLines(value) + "  end\r\n";
  }
  text += "end\r\n";
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return "1\r\n" + std::to_string(lines) + "\r\n" + text + "1\r\n0\r\n0\r\n";
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Eight pictures of 8192 x 8191 pixels each: the window opens with the first,
// names the seven its picture budget leaves out, and SIGTERM ends it both
// once it shows and while it is still decoding.
TEST_F(ConfigWindow, PicturesPastTheWindowsBudgetAreNamedAndSigtermEndsIt) {
  std::ifstream in(fixture_.Folder() + "/project/KVGUI.wui", std::ios::binary);
  std::string packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string& value : {RunLengthBomb(), MetafileBomb()}) {
    const std::string form = PictureBombForm(value);
    ReplaceFormRecord(fixture_.Screensaver(), packed, form);
    packed = form;
    const size_t named = Count(fixture_.Stderr(), "8192 x 8191) left out");
    Open();
    EXPECT_EQ(Count(fixture_.Stderr(), "8192 x 8191) left out"), named + 7) << fixture_.Stderr();
    ::kill(pid_, SIGTERM);
    EXPECT_EQ(fixture_.WaitExit(pid_, 5000), 0);
    RecordProperty("peak_kib_" + value.substr(1, value[0]), std::to_string(fixture_.PeakKilobytes(pid_)));

    pid_ = fixture_.Start({"/C"});
    SleepMs(150);
    ::kill(pid_, SIGTERM);
    EXPECT_NE(fixture_.WaitExit(pid_, 5000), -1);
    EXPECT_FALSE(fs::exists(fixture_.Workspace()));
  }
}

TEST_F(ConfigWindow, SigtermEndsItAndRemovesTheWorkspace) {
  const WindowPlace w = Open();
  ClickIn(w, kSettings.x, kSettings.y);
  Wait("Settings");
  ::kill(pid_, SIGTERM);
  EXPECT_EQ(fixture_.WaitExit(pid_, 10000), 0);
  EXPECT_FALSE(fs::exists(fixture_.Workspace()));
}

}  // namespace
}  // namespace kv::e2e
