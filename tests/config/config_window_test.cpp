/*
 * Tests the configuration window run by OpenConfiguration over a ConfigSession built from loaded
 * form definitions, the project, the program path and fake services. Each test writes a definition
 * file in the format DefinitionFile builds and loads it into TKVForms. Open queues scripts on the
 * fake window factory: first the main window's steps, then those for nested windows. The tests
 * then check the fake controls, the preferences file named after the program (Sea.ini beside
 * Sea.scr), the boxes caught by RecordingBox and the calls the services record. WallpaperTest adds
 * real pictures and a scene file for the wallpaper action.
 */
#include "config/config_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "base/ini_file.h"
#include "base/message_box.h"
#include "base/speed_scale.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"
#include "scene/area_mask.h"
#include "scene/scene_writer.h"
#include "tests/base/recording_box.h"
#include "tests/config/fake_designed_window.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::FakeControl;
using testing::FakeServices;
using testing::FakeWindow;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using testing::RecordingBox;

// One action of a form: the control's key, the action kind number and the first parameter;
// DefinitionFile writes the second and third parameters as empty lines.
struct ActionLine {
  std::string key;
  int kind;
  std::string param1;
};

// One form definition of the definition file: the form text's lines and
// the actions.
struct Definition {
  std::vector<std::string> text;
  std::vector<ActionLine> actions;
};

// Produces what TKVForms::LoadFromFile reads: the number of forms, then for each form a counted
// block of form-text lines, a counted block of action-list lines and a closing "0" line, each line
// ending in CRLF.
std::string DefinitionFile(const std::vector<Definition>& definitions) {
  std::string out = std::to_string(definitions.size()) + "\r\n";
  for (const Definition& d : definitions) {
    out += std::to_string(d.text.size()) + "\r\n";
    for (const std::string& line : d.text) out += line + "\r\n";
    // The action list is itself a text in the format TActionList reads: the number of actions,
    // then five lines for each (key, kind, three parameters).
    std::vector<std::string> actions = {std::to_string(d.actions.size())};
    for (const ActionLine& a : d.actions) {
      for (const std::string& line : {a.key, std::to_string(a.kind), a.param1, std::string(), std::string()})
        actions.push_back(line);
    }
    // This count is of lines, not actions: one action gives 1 + 5 = 6.
    out += std::to_string(actions.size()) + "\r\n";
    for (const std::string& line : actions) out += line + "\r\n";
    out += "0\r\n";
  }
  return out;
}

// A control block of a form text.
std::vector<std::string> Object(const std::string& name, const std::string& cls, int tag) {
  // A control with Tag 1 is shown, because bit 0 of the tag decides visibility; the block sits two
  // spaces deep inside its form.
  return {"  object " + name + ": " + cls, "    Tag = " + std::to_string(tag), "  end"};
}

// Each form is a visible TfmSkin; extra properties come before the controls, and "end" closes the
// block.
std::vector<std::string> Form(const std::string& name, std::vector<std::vector<std::string>> controls,
                              std::vector<std::string> properties = {}) {
  std::vector<std::string> text = {"object " + name + ": TfmSkin", "  Visible = True"};
  for (const std::string& p : properties) text.push_back("  " + p);
  for (const auto& c : controls) text.insert(text.end(), c.begin(), c.end());
  text.push_back("end");
  return text;
}

// The main window used by most tests: a grid, a preview, one control of
// each class that runs actions, and some that do not.
Definition MainWindow() {
  // Button1 and CheckBox1 have actions, but their classes get no click handler, so those actions
  // never run. Edit1 (Tag 0) and Pages (Tag 2) are hidden because bit 0 of their tags is clear.
  return {Form("MainWindow",
               {Object("Grid", "TKVThumbnail2", 1), Object("Preview", "TKVPreview", 1),
                Object("btnNext", "TMyButton", 1), Object("btnPrev", "TBitBtn", 3),
                Object("lblSite", "TLabel", 5), Object("imgShow", "TImage", 1),
                Object("pnlSettings", "TPanel", 7), Object("shpClose", "TMyShape", 1),
                Object("bvlWall", "TMyBevel", 1), Object("Button1", "TButton", 1),
                Object("CheckBox1", "TCheckBox", 1), Object("Edit1", "TEdit", 0),
                Object("Pages", "TPageControl", 2)},
               {"Caption = '<ScreensaverName>'", "ShowButtons = True"}),
          {{"btnNext", 2, ""},
           {"btnPrev", 3, ""},
           {"lblSite", 0, "<Website>/about"},
           {"imgShow", 4, ""},
           {"pnlSettings", 5, ""},
           {"shpClose", 6, ""},
           {"bvlWall", 9, ""},
           {"Button1", 6, ""},
           {"CheckBox1", 6, ""}}};
}

class ConfigWindowTest : public ::testing::Test {
 protected:
  ConfigWindowTest() {
    WriteFile(program_, "program");
    // Message boxes go to box_ from here on; the destructor sets the sink back to nullptr before
    // box_ is destroyed.
    SetMessages(&box_);
    project_.Setting.ProductName = "Bob's Saver";
    project_.Setting.Website = "http://example.org";
    // a (unchecked by the author), b, c: the window shows b, c, a.
    AuthorsOrder();
  }
  ~ConfigWindowTest() override { SetMessages(nullptr); }

  void Load(const std::vector<Definition>& definitions) {
    WriteFile(dir_ / "KVGUI.wui", DefinitionFile(definitions));
    forms_.LoadFromFile(dir_ / "KVGUI.wui");
  }
  // Opens "MainWindow", running `steps` while it is shown.
  bool Open(testing::Script steps, const std::string& firstArgument = "",
            std::vector<testing::Script> nested = {}) {
    // The main window's steps come first, so a window opened by an action takes the next queued
    // script.
    services_.factory.scripts.push_back(std::move(steps));
    for (auto& script : nested) services_.factory.scripts.push_back(std::move(script));
    // Each Open makes a new session from the current project_ and program_; session_ keeps it
    // after OpenConfiguration returns.
    session_ =
        std::make_unique<ConfigSession>(forms_, project_, ProgramStart{program_, firstArgument}, services_);
    return OpenConfiguration(*session_);
  }
  // "Index" and the keys of section "Files" as the file holds them.
  std::string Prefs() const {
    // The file sits beside Sea.scr. Each key of Files is followed by a comma, so an answer looks
    // like "Index=2 Files=0,".
    const IniFile ini = IniFile::Load(dir_ / "Sea.ini");
    if (!ini.Exists()) return "<missing>";
    std::string text = "Index=" + ini.Value("Setting", "Index").value_or("<none>") + " Files=";
    for (const std::string& key : ini.ReadSection("Files")) text += key + ",";
    return text;
  }
  // Back to the author's order, as a new run of the program starts with.
  void AuthorsOrder() {
    project_.FileList.Names = {dir_ / "a.bmp", dir_ / "b.bmp", dir_ / "c.bmp"};
    // Flags are parallel to Names by position, as the strings "TRUE" and "FALSE".
    project_.FileList.Flags = {"FALSE", "TRUE", "TRUE"};
  }
  // With no '/' in the path, rfind gives npos, and npos + 1 wraps to 0, so the whole path comes
  // back.
  static std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  TempDir dir_;
  // dir_ is declared first, so it exists when this path is built from it.
  std::string program_ = dir_ / "Sea.scr";
  TKVCProject project_;
  TKVForms forms_;
  FakeServices services_;
  RecordingBox box_;
  std::unique_ptr<ConfigSession> session_;
};

TEST_F(ConfigWindowTest, ShowingSetsVisibilityHandlersAndTheGrid) {
  Load({MainWindow()});
  // Keys under Files name positions left unchecked: key 1 is b, which comes up unchecked while c
  // and a stay checked.
  WriteFile(dir_ / "Sea.ini", "[Setting]\r\nIndex=2\r\n[Files]\r\n1=\r\n");
  Open([&](FakeWindow& w) {
    EXPECT_TRUE(w.shown);
    // Tag bit 0 decides; the page control has Tag 2.
    for (const char* name : {"Grid", "btnNext", "btnPrev", "lblSite", "pnlSettings", "Button1"})
      EXPECT_TRUE(w.Control(name).Visible()) << name;
    for (const char* name : {"Edit1", "Pages"}) EXPECT_FALSE(w.Control(name).Visible()) << name;
    // Exactly the seven classes get the click handler.
    for (const char* name :
         {"btnNext", "btnPrev", "lblSite", "imgShow", "pnlSettings", "shpClose", "bvlWall"})
      EXPECT_TRUE(w.Control(name).Clickable()) << name;
    for (const char* name : {"Button1", "CheckBox1", "Edit1", "Grid", "Preview", "Pages"})
      EXPECT_FALSE(w.Control(name).Clickable()) << name;
    EXPECT_TRUE(w.Control("Edit1").editable);
    // The page control is hidden, yet it is repainted once when the window is shown.
    EXPECT_EQ(w.Control("Pages").pageRepaints, 1);

    const testing::FakeGrid& grid = w.Control("Grid").grid;
    ASSERT_EQ(grid.files.size(), 3u);
    EXPECT_EQ(Name(grid.files[0]), "b.bmp");
    EXPECT_EQ(Name(grid.files[2]), "a.bmp");
    // "Files" names the author's position 1 (b, shown first); "Index" 2 is c.
    EXPECT_EQ(grid.checked, (std::vector<bool>{false, true, true}));
    // Row 1 is c, because Index 2 is c's position and c is second in the shown order b, c, a.
    EXPECT_EQ(grid.selected, 1);
    // The preview is filled once.
    ASSERT_EQ(w.Control("Preview").preview.shown.size(), 1u);
    EXPECT_EQ(Name(w.Control("Preview").preview.shown.back()), "c.bmp");
  });
  // The title is set once, from ProductName.
  EXPECT_EQ(services_.titles, std::vector<std::string>{"Bob's Saver"});
  // Only the main window was created; no action opened another form.
  EXPECT_EQ(services_.factory.created.size(), 1u);
}

TEST_F(ConfigWindowTest, TabSheetsKeepTheirVisibility) {
  Load({{Form("MainWindow", {{"  object Pages: TPageControl", "    Tag = 1", "    object Sheet1: TTabSheet",
                              "      Tag = 0", "    end", "    object Sheet2: TTabSheet",
                              "      Visible = False", "      Tag = 1", "    end", "  end"}}),
         {}}});
  // Sheet1 has Tag 0 yet is visible, and Sheet2 has Tag 1 yet is hidden: tab sheets keep their own
  // Visible rather than following the tag.
  Open([](FakeWindow& w) {
    EXPECT_TRUE(w.Control("Sheet1").Visible());
    EXPECT_FALSE(w.Control("Sheet2").Visible());
  });
}

TEST_F(ConfigWindowTest, PreviewsBeforeOrWithoutAGridShowTheSelectedPicture) {
  WriteFile(dir_ / "Sea.ini", "[Setting]\r\nIndex=0\r\n");  // a, shown last
  Load({{Form("MainWindow", {Object("First", "TKVPreview", 1), Object("Second", "TKVPreview", 1)}), {}}});
  Open([&](FakeWindow& w) {
    for (const char* name : {"First", "Second"}) {
      ASSERT_EQ(w.Control(name).preview.shown.size(), 1u) << name;
      EXPECT_EQ(Name(w.Control(name).preview.shown[0]), "a.bmp") << name;
    }
  });
  // Without a grid, closing writes Index 0 and no Files keys.
  EXPECT_EQ(Prefs(), "Index=0 Files=");
}

TEST_F(ConfigWindowTest, ClosingWritesTheAuthorsPositions) {
  Load({MainWindow()});
  Open([](FakeWindow& w) {
    FakeControl& grid = w.Control("Grid");
    // With no preferences file, all three start checked, whatever the author's flags say.
    EXPECT_EQ(grid.grid.checked, (std::vector<bool>{true, true, true}));
    grid.grid.checked[2] = false;  // a, the author's position 0
    grid.grid.checked[0] = false;  // b, position 1, but disabled: not written
    grid.grid.enabled[0] = false;
    grid.grid.SelectItem(1);  // c, position 2
  });
  // Index 2 is c's position; Files lists only 0 (a), since b is unchecked but disabled and is left
  // out.
  EXPECT_EQ(Prefs(), "Index=2 Files=0,");
  // The show reads both as the author's positions; reopening selects c again.
  AuthorsOrder();
  Open([](FakeWindow& w) {
    EXPECT_EQ(w.Control("Grid").grid.selected, 1);
    // a is shown third and is listed under Files, so only it comes back unchecked.
    EXPECT_EQ(w.Control("Grid").grid.checked, (std::vector<bool>{true, true, false}));
  });
}

TEST_F(ConfigWindowTest, NextAndPreviousStopAtTheEnds) {
  Load({MainWindow()});
  Open([&](FakeWindow& w) {
    FakeControl& next = w.Control("btnNext");
    FakeControl& previous = w.Control("btnPrev");
    std::vector<std::string>& shown = w.Control("Preview").preview.shown;
    EXPECT_EQ(Name(shown.back()), "b.bmp");
    // At the first picture, previous leaves the preview on b.
    previous.Click();
    EXPECT_EQ(Name(shown.back()), "b.bmp");
    next.Click();
    EXPECT_EQ(Name(shown.back()), "c.bmp");
    next.Click();
    next.Click();
    // Two more clicks on next go past a only once, because next stops at the last picture.
    EXPECT_EQ(Name(shown.back()), "a.bmp");
    EXPECT_EQ(w.Control("Grid").grid.selected, 0);  // the grid keeps its own selection
    w.Control("Button1").Click();                   // a TButton runs nothing
    EXPECT_FALSE(w.closed);
  });
  // Index 0 is a, where the buttons left the preview, although the grid's row 0 is b.
  EXPECT_EQ(Prefs(), "Index=0 Files=");
}

TEST_F(ConfigWindowTest, EmptyListKeepsIndexZeroAndShowsNothing) {
  project_.FileList = {};
  Load({MainWindow()});
  Open([](FakeWindow& w) {
    w.Control("btnNext").Click();
    w.Control("imgShow").Click();
    w.Control("bvlWall").Click();
    EXPECT_TRUE(w.Control("Preview").preview.shown.empty());
  });
  // Next, show and wallpaper on an empty list start no show, apply no wallpaper and leave Index at
  // 0.
  EXPECT_TRUE(services_.shows.empty());
  EXPECT_TRUE(services_.desktop.applied.empty());
  EXPECT_EQ(Prefs(), "Index=0 Files=");
}

// "Open URL" hands the desktop nothing but web and mail addresses and the
// workspace's documents; anything else is named in a box.
TEST_F(ConfigWindowTest, OpenUrlRefusesOtherSchemesAndFilesOutsideTheWorkspace) {
  Load({MainWindow()});
  // lblSite's parameter is "<Website>/about", so each site is checked with "/about" added.
  for (const std::string site : {"file:///home/bob", "smb://server/share", "/etc"}) {
    project_.Setting.Website = site;
    box_.texts.clear();
    Open([](FakeWindow& w) {
      w.Control("lblSite").Click();
      w.Control("shpClose").Click();
    });
    EXPECT_TRUE(services_.opened.empty()) << services_.opened.front();
    ASSERT_EQ(box_.texts.size(), 1u) << site;
    // rfind(..., 0) == 0 checks that the box text starts with the quoted address.
    EXPECT_EQ(box_.texts[0].rfind("\"" + site + "/about\" was not opened: ", 0), 0u) << box_.texts[0];
  }
}

TEST_F(ConfigWindowTest, ActionsGetThePlaceholdersAndTheOneFileShow) {
  project_.Setting.Stretch = true;
  project_.Setting.Proportional = true;
  project_.Setting.Speed = SpeedScale[13];
  project_.Setting.Music = true;
  project_.Setting.Duration = 77;
  Load({MainWindow()});
  Open([](FakeWindow& w) {
    w.Control("lblSite").Click();
    w.Control("btnNext").Click();
    w.Control("imgShow").Click();
    w.Control("shpClose").Click();
    EXPECT_TRUE(w.closed);
  });
  EXPECT_EQ(services_.opened, std::vector<std::string>{"http://example.org/about"});
  // The show was started by imgShow after one click on next, so its single file is c.
  ASSERT_EQ(services_.shows.size(), 1u);
  const TKVCProject& single = services_.shows[0];
  EXPECT_EQ(single.FileList.Names, std::vector<std::string>{dir_ / "c.bmp"});
  EXPECT_EQ(single.FileList.Flags, std::vector<std::string>{"TRUE"});
  EXPECT_TRUE(single.Setting.Stretch && single.Setting.Proportional);
  EXPECT_EQ(single.Setting.Speed, SpeedScale[13]);
  // The one-file show copies Stretch, Proportional and Speed from the project, turns Sound on and
  // Music off, and resets Duration to the TKVCSetting default instead of keeping 77.
  EXPECT_TRUE(single.Setting.Sound);
  EXPECT_FALSE(single.Setting.Music);
  EXPECT_EQ(single.Setting.Duration, TKVCSetting().Duration);
}

TEST_F(ConfigWindowTest, NestedWindowsAndUnknownForms) {
  Definition main = MainWindow();
  // The form name keeps its blanks here, yet it still opens the "About" form below.
  main.actions.push_back({"pnlSettings", 1, "  About "});
  main.actions.push_back({"imgShow", 1, "Nowhere"});
  // This removes imgShow's and pnlSettings' original actions, at positions 3 and 4. The first of
  // two equal keys wins, so without this the kind-1 actions appended above would never run.
  main.actions.erase(main.actions.begin() + 3, main.actions.begin() + 5);
  Definition about{Form("About",
                        {Object("Grid", "TKVThumbnail2", 1),
                         Object("lblClose", "TLabel", 1),
                         {"  object lblName: TLabel", "    Caption = 'About <ScreensaverName>'", "  end"}},
                        {"Caption = 'About <ScreensaverName>'"}),
                   {{"lblClose", 6, ""}}};
  Load({main, about});
  const testing::Script aboutSteps = [](FakeWindow& about) {
    EXPECT_EQ(about.Name(), "About");
    // The nested window lists the reordered list again: b c a.
    about.Control("Grid").grid.checked[1] = false;  // c, the author's position 2
    about.Control("lblClose").Click();
  };
  Open(
      [&](FakeWindow& w) {
        w.Control("pnlSettings").Click();
        EXPECT_FALSE(w.closed);
        // About's closing has already written its own choices: Index 1 (b) and Files 2, for the c
        // unchecked in its grid.
        EXPECT_EQ(Prefs(), "Index=1 Files=2,");
        // "Nowhere" names no form in the file: a box names it, no window opens and the main window
        // stays open.
        w.Control("imgShow").Click();
        EXPECT_FALSE(w.closed);
      },
      "", {aboutSteps});
  ASSERT_EQ(box_.texts.size(), 1u);
  EXPECT_NE(box_.texts[0].find("\"Nowhere\""), std::string::npos) << box_.texts[0];
  // The main window closes last and wins.
  EXPECT_EQ(Prefs(), "Index=1 Files=");
}

TEST_F(ConfigWindowTest, MissingMainWindowOrUnreadableTextIsReported) {
  Load({{Form("Other", {}), {}}});
  // Without MainWindow, Open returns false and the box names the missing form.
  EXPECT_FALSE(Open(nullptr));
  ASSERT_EQ(box_.texts.size(), 1u);
  EXPECT_NE(box_.texts[0].find("MainWindow"), std::string::npos);
  // Loading again with a control class the window does not know gives a second box that names that
  // class.
  Load({{Form("MainWindow", {Object("Thing", "TTreeView", 1)}), {}}});
  EXPECT_FALSE(Open(nullptr));
  ASSERT_EQ(box_.texts.size(), 2u);
  EXPECT_NE(box_.texts[1].find("TTreeView"), std::string::npos) << box_.texts[1];
  EXPECT_TRUE(services_.factory.created.empty());
  // In neither case is a window created or a preferences file written.
  EXPECT_EQ(Prefs(), "<missing>");
}

TEST_F(ConfigWindowTest, PreferencesThatDoNotApplyAreNeitherReadNorWritten) {
  program_ = dir_ / "saver.exe";
  WriteFile(program_, "program");
  // Without an argument, saver.ini is not read: nothing comes up checked, selection 0. It is not
  // written either: after a click on next, the file is byte for byte the same.
  WriteFile(dir_ / "saver.ini", "[Setting]\r\nIndex=1\r\nImageMode=3\r\n");
  project_.Setting.ShowImageMode = 1;
  Load({MainWindow()});
  Open([](FakeWindow& w) {
    EXPECT_EQ(w.Control("Grid").grid.checked, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(w.Control("Grid").grid.selected, 0);
    w.Control("btnNext").Click();
  });
  EXPECT_TRUE(services_.titles.empty());
  EXPECT_EQ(project_.Setting.ShowImageMode, 1);
  EXPECT_EQ(ReadFile(dir_ / "saver.ini"), "[Setting]\r\nIndex=1\r\nImageMode=3\r\n");
  // "/c" makes them apply (and "/C" alone sets the title).
  Open([](FakeWindow&) {}, "/c");
  // ImageMode=3 from saver.ini reaches the project only when "/c" is given.
  EXPECT_EQ(project_.Setting.ShowImageMode, 3);
  EXPECT_TRUE(services_.titles.empty());
  Open([](FakeWindow&) {}, "/C");
  EXPECT_EQ(services_.titles.size(), 1u);
}

TEST_F(ConfigWindowTest, AFailedWriteStillClosesAndIsShown) {
  // A folder where the preferences file should be: no write can succeed.
  std::filesystem::create_directory(dir_ / "Sea.ini");
  Load({MainWindow()});
  bool closed = false;
  Open([&](FakeWindow& w) {
    w.Control("shpClose").Click();
    closed = w.closed;
  });
  // The window closes even though its write failed.
  EXPECT_TRUE(closed);
  // The file that cannot be read is named once when the window opens; "Index"
  // and "Files" are both attempted, and the closing says once that it failed.
  ASSERT_EQ(box_.texts.size(), 2u);
  EXPECT_NE(box_.texts[0].find("Sea.ini is a folder, not a regular file."), std::string::npos) << box_.texts[0];
  EXPECT_EQ(box_.texts[1].rfind("Unable to write to ", 0), 0u) << box_.texts[1];
}

class WallpaperTest : public ConfigWindowTest {
 protected:
  WallpaperTest() {
    // A 6 x 4 picture with one red pixel in the corner at (5, 3) tells this bitmap apart from the
    // scene's.
    Bitmap32 picture(6, 4, 0xFF102030u);
    picture.SetPixel(5, 3, 0xFFFF0000u);
    SaveBmp(picture, dir_ / "b.bmp");
    SceneFileData scene;
    // The scene's background is 32 wide and its preview 8, so the saved width shows which one
    // became the wallpaper.
    scene.BackgroundJpeg = EncodeJpeg(Bitmap32(32, 16, 0xFF00C000u), 100);
    scene.PreviewJpeg = EncodeJpeg(Bitmap32(8, 4, 0xFF0000C0u));
    scene.Areas.assign(4, TWaveParam{});
    scene.MaskWords = EncodeAreaMask(Bitmap32(32, 16, 0));
    WriteSceneFile(scene, dir_ / "Scene.KVP");
    project_.FileList.Names = {dir_ / "b.bmp", dir_ / "scene.kvp", dir_ / "broken.jpg"};
    // All are checked, so the window keeps the author's order: b, the scene, broken.jpg.
    project_.FileList.Flags.assign(3, "TRUE");
    WriteFile(dir_ / "broken.jpg", "not a picture");
    Load({MainWindow()});
  }
  // Clicks the wallpaper control with picture `index` selected (the
  // selection starts where the last run left it).
  void SetWallpaper(int index) {
    Open([index](FakeWindow& w) {
      // The list has three pictures and previous stops at the first, so three clicks reach it from
      // any start.
      for (int i = 0; i < 3; ++i) w.Control("btnPrev").Click();
      for (int i = 0; i < index; ++i) w.Control("btnNext").Click();
      w.Control("bvlWall").Click();
    });
  }
  // The wallpaper bitmap is the program path with ".bmp" added: Sea.scr.bmp.
  std::string Target() const { return program_ + ".bmp"; }
};

TEST_F(WallpaperTest, DecliningChangesNothing) {
  // The fake answers no to the confirmation question.
  services_.answerYes = false;
  SetWallpaper(0);
  ASSERT_EQ(services_.questions.size(), 1u);
  EXPECT_EQ(services_.questions[0],
            "You are about to set selected picture as a wallpaper.\r\nDo you want to proceed?");
  EXPECT_FALSE(testing::Exists(Target()));
  EXPECT_TRUE(services_.desktop.applied.empty());
}

TEST_F(WallpaperTest, PictureOrSceneBackgroundBesideTheProgram) {
  SetWallpaper(0);
  ASSERT_EQ(services_.desktop.applied.size(), 1u);
  // The desktop gets the canonical path, with any links in the program's path resolved.
  EXPECT_EQ(services_.desktop.applied[0], std::filesystem::canonical(program_).string() + ".bmp");
  const auto saved = ReadFile(Target());
  ASSERT_TRUE(saved);
  Bitmap32 bitmap = DecodeBmp(reinterpret_cast<const uint8_t*>(saved->data()), saved->size());
  EXPECT_EQ(bitmap.Width(), 6);
  // The mask drops alpha, so the check holds whatever alpha the BMP decoding gives.
  EXPECT_EQ(bitmap.Pixel(5, 3) & 0xFFFFFF, 0xFF0000u);

  // The scene is named in another letter case than its file; its
  // background (green), not its preview (blue), becomes the wallpaper.
  SetWallpaper(1);
  const auto scene = ReadFile(Target());
  bitmap = DecodeBmp(reinterpret_cast<const uint8_t*>(scene->data()), scene->size());
  EXPECT_EQ(bitmap.Width(), 32);
  EXPECT_TRUE(box_.texts.empty()) << box_.texts.front();
}

TEST_F(WallpaperTest, FailuresAreShown) {
  SetWallpaper(2);
  ASSERT_EQ(box_.texts.size(), 1u);
  // The failing file is named first, and no bitmap is left behind.
  EXPECT_EQ(box_.texts[0].rfind("File: broken.jpg\r\n", 0), 0u) << box_.texts[0];
  EXPECT_TRUE(services_.desktop.applied.empty());
  EXPECT_FALSE(testing::Exists(Target()));

  // When the desktop refuses, the bitmap is still saved and the refusal's text is shown.
  services_.desktop.refuse = "the desktop said no";
  SetWallpaper(0);
  ASSERT_EQ(box_.texts.size(), 2u);
  EXPECT_NE(box_.texts[1].find("the desktop said no"), std::string::npos) << box_.texts[1];
  EXPECT_TRUE(testing::Exists(Target()));
}

// A FIFO at the bitmap's place is refused by name at once (the action does not
// hang), and a link that another user planted in a shared folder is not
// written through: the file it points at stays as it was.
TEST_F(WallpaperTest, AFifoOrAnotherUsersLinkAtTheBitmapIsRefused) {
  ASSERT_EQ(::mkfifo(Target().c_str(), 0600), 0);
  const auto started = std::chrono::steady_clock::now();
  SetWallpaper(0);
  // Finishing within three seconds shows that nothing waited on the FIFO for a writer.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  ASSERT_EQ(box_.texts.size(), 1u);
  EXPECT_NE(box_.texts[0].find("Sea.scr.bmp is a FIFO (named pipe), not a regular file."), std::string::npos)
      << box_.texts[0];
  EXPECT_TRUE(std::filesystem::is_fifo(Target()));
  EXPECT_TRUE(services_.desktop.applied.empty());

  if (::geteuid() != 0) GTEST_SKIP() << "making another user's link needs root";
  std::filesystem::remove(Target());
  WriteFile(dir_ / "private", "keep");
  std::filesystem::create_symlink(dir_ / "private", Target());
  ASSERT_EQ(::lchown(Target().c_str(), 65534, 65534), 0);
  ::chmod(dir_.path().c_str(), 01777);
  services_.noDesktop = true;
  SetWallpaper(0);
  ASSERT_EQ(box_.texts.size(), 2u);
  EXPECT_NE(box_.texts[1].find("is a link made by another user"), std::string::npos) << box_.texts[1];
  EXPECT_EQ(ReadFile(dir_ / "private"), "keep");
}

TEST_F(WallpaperTest, WithoutADesktopSessionThePictureIsOnlySaved) {
  services_.noDesktop = true;
  SetWallpaper(1);
  const auto saved = ReadFile(Target());
  ASSERT_TRUE(saved);
  // Width 32 is the scene's background, saved even though no desktop applies it.
  EXPECT_EQ(DecodeBmp(reinterpret_cast<const uint8_t*>(saved->data()), saved->size()).Width(), 32);
  // The user is told where the picture went and why the desktop kept its own.
  ASSERT_EQ(box_.texts.size(), 1u);
  EXPECT_NE(box_.texts[0].find("The picture was saved as " + Target() + ". The desktop wallpaper was not changed"),
            std::string::npos)
      << box_.texts[0];
}

}  // namespace
}  // namespace kv
