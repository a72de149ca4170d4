/*
 * Tests the reader and text helpers for the form definitions file. TKVForms::LoadFromFile reads a
 * form count and then, for each form, three counted blocks of lines: form text, action text and
 * ignored lines. On damaged input it throws Error but keeps the forms it has already read.
 * TKVForm::SetText splits a text into Lines and takes Name from the first line. BuildFormText
 * turns those lines into window text with designer lines removed, and SubstitutePlaceholders puts
 * project texts into that result.
 */
#include "config/kv_forms.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "config/form_object.h"
#include "project/kvc_project.h"

namespace kv {
namespace {

class FormsFileTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the trailing XXXXXX in place, so pattern names the created directory only
  // after the call succeeds; the ASSERT stops SetUp if it fails.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv_forms_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Binary mode lets the CR, LF and CR LF endings in the test strings reach the file unchanged.
  // Every call writes to the same path, so each Write replaces the file from the last one.
  std::string Write(const std::string& bytes) {
    const std::string path = dir_ + "/KVGUI.wui";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  // An Error thrown by the load fails the calling test, so Load is only for files that are meant
  // to read cleanly.
  TKVForms Load(const std::string& bytes) {
    TKVForms forms;
    forms.LoadFromFile(Write(bytes));
    return forms;
  }

  std::string dir_;
};

TEST_F(FormsFileTest, ReadsDefinitionsOverEveryLineEnding) {
  // CR LF, lone LF and lone CR mixed; the second form has an empty action
  // parameter line and three ignored lines.
  const TKVForms forms = Load(
      "2\r\n"
      "3\n"
      "object MainWindow: TfmSkin\r"
      "  Caption = 'Main'\r\n"
      "end\n"
      "6\r\n"
      "1\r\nbtnClose\r\n6\r\n\r\n\r\n\r\n"
      "0\r\n"
      "2\r"
      "object About: TForm\n"
      "end\r\n"
      "0\n"
      "3\r\n"
      "ignored 1\r\nignored 2\r\n3\r\n"
      "trailing text after the last definition\r\n");
  ASSERT_EQ(forms.Items().size(), 2u);
  const TKVForm& main = *forms.Items()[0];
  EXPECT_EQ(main.Name, "MainWindow");
  EXPECT_EQ(main.Lines,
            (std::vector<std::string>{"object MainWindow: TfmSkin", "  Caption = 'Main'", "end"}));
  ASSERT_EQ(main.Actions.Items().size(), 1u);
  // The key is lower case while the stored name is btnClose, so the action lookup ignores case.
  const TAction* close = main.Actions.FindAction("btnclose");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Kind, kActionCloseWindow);
  // Empty lines of the action text arrive as a single space.
  EXPECT_EQ(close->Param1, " ");
  EXPECT_EQ(close->Param3, " ");
  EXPECT_EQ(forms.Items()[1]->Name, "About");
  EXPECT_TRUE(forms.Items()[1]->Actions.Items().empty());
}

// A has 3 counted lines ending in an empty one and reads as 2 lines. B has 4 counted lines, three
// of them empty, and reads as 3, the same as SetText gives for that text joined with CR LF.
TEST_F(FormsFileTest, FormTextLinesAreKeptAsTheJoinedTextHoldsThem) {
  // Joined with CR LF, a text ending in an empty line reads without it.
  const TKVForms forms = Load(
      "2\r\n"
      "3\r\nobject A: TForm\r\nend\r\n\r\n0\r\n0\r\n"
      "4\r\nobject B: TForm\r\n\r\n\r\n\r\n0\r\n0\r\n");
  EXPECT_EQ(forms.Items()[0]->Lines, (std::vector<std::string>{"object A: TForm", "end"}));
  EXPECT_EQ(forms.Items()[1]->Lines, (std::vector<std::string>{"object B: TForm", "", ""}));
  TKVForm same;
  same.SetText("object B: TForm\r\n\r\n\r\n");
  EXPECT_EQ(same.Lines, forms.Items()[1]->Lines);
}

TEST_F(FormsFileTest, ZeroOrNegativeFormCountIsEmpty) {
  EXPECT_TRUE(Load("0\r\n").Items().empty());
  // A negative count loads nothing and throws nothing; the garbage after it is never read.
  EXPECT_TRUE(Load("-1\r\ngarbage").Items().empty());
}

// Leading blanks are accepted in every count, but the damaged cases below show that a trailing
// blank ("1 ") is rejected.
TEST_F(FormsFileTest, CountsWithLeadingBlanksAreRead) {
  const TKVForms forms = Load(" 1\r\n 1\r\nobject A: TForm\r\n  0\r\n 0\r\n");
  ASSERT_EQ(forms.Items().size(), 1u);
  EXPECT_EQ(forms.Items()[0]->Name, "A");
}

// Every case throws. The second form is kept once its action block has been read, even when K or
// its lines are missing, so a form joins the collection before its ignored block is read.
TEST_F(FormsFileTest, DamagedFilesKeepTheDefinitionsReadBefore) {
  const std::string first = "1\r\nobject A: TForm\r\n0\r\n0\r\n";
  struct Case {
    std::string file;
    size_t kept;
  };
  const Case cases[] = {
      {"", 0},
      {"two\r\n", 0},
      {"2\r\n" + first + "x\r\n", 1},                                           // N not a number
      {"2\r\n" + first + "0\r\n0\r\n0\r\n", 1},                                 // N = 0
      {"2\r\n" + first + "3\r\nobject B: TForm\r\nend\r\n", 1},                 // form text cut short
      {"2\r\n" + first + "1\r\nobject B: TForm\r\n", 1},                        // M missing
      {"2\r\n" + first + "1\r\nobject B: TForm\r\n1 \r\nx\r\n0\r\n", 1},        // M with a blank
      {"2\r\n" + first + "1\r\nobject B: TForm\r\n2\r\n1\r\n", 1},              // action text cut short
      {"2\r\n" + first + "1\r\nobject B: TForm\r\n1\r\nX\r\n0\r\n", 1},         // action count not a number
      {"2\r\n" + first + "1\r\nobject B: TForm\r\n0\r\n", 2},                   // K missing
      {"2\r\n" + first + "1\r\nobject B: TForm\r\n0\r\n2\r\nonly one\r\n", 2},  // K lines missing
      {"3\r\n" + first + first, 2},                                             // fewer forms than announced
  };
  // Each case uses a fresh collection, so the kept counts never carry over between cases.
  for (const auto& c : cases) {
    TKVForms forms;
    EXPECT_THROW(forms.LoadFromFile(Write(c.file)), Error) << c.file;
    EXPECT_EQ(forms.Items().size(), c.kept) << c.file;
  }
}

// Loading a missing file still empties the forms loaded before it, so the collection is cleared
// before the file is opened.
TEST_F(FormsFileTest, LoadingEmptiesTheCollectionFirst) {
  TKVForms forms;
  forms.LoadFromFile(Write("1\r\n1\r\nobject A: TForm\r\n0\r\n0\r\n"));
  ASSERT_EQ(forms.Items().size(), 1u);
  EXPECT_THROW(forms.LoadFromFile(dir_ + "/missing.wui"), Error);
  EXPECT_TRUE(forms.Items().empty());
}

// The third form's name MAINWINDOW also matches "mainwindow". Comparing addresses shows that Find
// returns a reference to the first match inside the collection.
TEST_F(FormsFileTest, FindIgnoresCaseAndTakesTheFirst) {
  const TKVForms forms = Load(
      "3\r\n"
      "1\r\nobject MainWindow: TfmSkin\r\n0\r\n0\r\n"
      "1\r\nobject Help: TForm\r\n0\r\n0\r\n"
      "2\r\nobject MAINWINDOW: TForm\r\n  Tag = 2\r\n0\r\n0\r\n");
  EXPECT_EQ(&forms.Find("mainwindow"), forms.Items()[0].get());
  EXPECT_EQ(&forms.Find("HELP"), forms.Items()[1].get());
  EXPECT_THROW(forms.Find("Settings"), Error);
}

// The name is the text between a leading "object " and the first colon, with no blank needed
// before the colon. A line with no colon, or one that does not begin with the keyword, gives an
// empty name.
TEST(FormNameTest, TakenBetweenTheKeywordAndTheColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"object MainWindow: TfmSkin", "MainWindow"},
      {"object Help:TForm", "Help"},
      {"object NoColon TForm", ""},
      {"obj:ect X: TForm", ""},
      {"", ""},
  };
  for (const auto& [text, name] : cases) {
    TKVForm form;
    form.SetText(std::string(text) + "\r\nend");
    EXPECT_EQ(form.Name, name) << text;
  }
}

// Assigns Lines directly, so SetText is never called on this form.
std::string BuildFrom(const std::vector<std::string>& lines) {
  TKVForm form;
  form.Lines = lines;
  return BuildFormText(form);
}

// Expected result: the first line's class becomes TfmKVConfigWindow. The first Visible line,
// BorderIcons, BorderStyle in any case, FormStyle, event lines such as "OnClick = ..." and a bare
// "On" are all removed. "Only" and lower-case "onclick" stay.
TEST(BuildFormTextTest, RewritesTheWindowAndDropsDesignerLines) {
  TKVForm form;
  form.SetText(
      "object MainWindow: TfmSkin\r\n"
      "  Visible = True\r\n"
      "  BorderIcons = [biSystemMenu]\r\n"
      "  BorderStyle = bsDialog\r\n"
      "  FormStyle = fsStayOnTop\r\n"
      "  OnClick = FormClick\r\n"
      "  OnMouseDown = FormMouseDown\r\n"
      "  On = 1\r\n"
      "  Only = 1\r\n"
      "  onclick = X\r\n"
      "  object Panel1: TPanel\r\n"
      "    borderstyle = bsSingle\r\n"
      "    Visible = False\r\n"
      "    OnResize = PanelResize\r\n"
      "  end\r\n"
      "  object Edit1: TEdit\r\n"
      "\tBorderStyle = bsNone\r\n"
      "    Visible = False\r\n"
      "    On\r\n"
      "  end\r\n"
      "end");
  // After building, Name reads MainWindow again, so BuildFormText resets Name from the first line
  // while leaving Lines unchanged.
  form.Name = "changed";
  EXPECT_EQ(BuildFormText(form),
            "object MainWindow: TfmKVConfigWindow\r\n"
            "  Only = 1\r\n"
            "  onclick = X\r\n"
            "  object Panel1: TPanel\r\n"
            "    Visible = False\r\n"
            "  end\r\n"
            "  object Edit1: TEdit\r\n"
            "    Visible = False\r\n"
            "  end\r\n"
            "end");
  EXPECT_EQ(form.Name, "MainWindow");
  // The stored lines stay as they were.
  EXPECT_EQ(form.Lines[1], "  Visible = True");
}

// A's upper-case VISIBLE is the first Visible line, so it is the one removed; B's Visible line
// stays, and its OnClick is removed.
TEST(BuildFormTextTest, OnlyTheFirstVisibleLineGoes) {
  // Without a window line, the first control's line is the one removed.
  EXPECT_EQ(BuildFrom({"object W: TForm", "  object A: TLabel", "    VISIBLE = False", "  end",
                       "  object B: TLabel", "    Visible = False", "    OnClick = BClick", "  end", "end"}),
            "object W: TfmKVConfigWindow\r\n  object A: TLabel\r\n  end\r\n  object B: TLabel\r\n"
            "    Visible = False\r\n  end\r\nend");
}

// Blanks, tabs and the control character \x01 are stripped before a line is tested, so both On
// lines go. A line that starts with an apostrophe, or has On only inside a value, stays.
TEST(BuildFormTextTest, LinesAreTestedWithoutTheirBlanks) {
  EXPECT_EQ(BuildFrom({"object W: TForm", " \t OnShow = FormShow \t", "\x01OnHide = X", "  Caption = 'On'",
                       "  'OnClick'", "end"}),
            "object W: TfmKVConfigWindow\r\n  Caption = 'On'\r\n  'OnClick'\r\nend");
}

// The three placeholders take ProductName, Publisher and Website, with every apostrophe doubled so
// the result stays valid inside a quoted value. Lower-case "<screensavername>" and "<Website" with
// no closing bracket are left unchanged.
TEST(SubstitutePlaceholdersTest, DoublesApostrophesOfTheProjectTexts) {
  TKVCProject project;
  project.Setting.ProductName = "Bob's Saver";
  project.Setting.Publisher = "O'Neil & Co";
  project.Setting.Website = "http://example.com/";
  EXPECT_EQ(SubstitutePlaceholders("Caption = 'About <ScreensaverName>'\r\n"
                                   "Hint = '<CompanyName> <Website> <CompanyName>'\r\n"
                                   "Text = '<screensavername> <Website'",
                                   project),
            "Caption = 'About Bob''s Saver'\r\n"
            "Hint = 'O''Neil & Co http://example.com/ O''Neil & Co'\r\n"
            "Text = '<screensavername> <Website'");

  // The substituted caption reads back as the product name.
  TKVForm form;
  form.SetText("object About: TForm\r\n  Caption = 'About <ScreensaverName>'\r\nend");
  // Reading the text back undoes the doubling, so the caption holds a single apostrophe.
  const FormObject window = ReadFormText(SubstitutePlaceholders(BuildFormText(form), project));
  ASSERT_NE(window.Find("Caption"), nullptr);
  EXPECT_EQ(window.Find("Caption")->value.text, "About Bob's Saver");
}

// Each placeholder is replaced over the whole text in turn. "<ScreensaverName>" first becomes
// "<CompanyName>", which is then replaced by "Pub"; the empty Website leaves nothing, giving
// "Pub/".
TEST(SubstitutePlaceholdersTest, ReplacesInTableOrder) {
  TKVCProject project;
  project.Setting.ProductName = "<CompanyName>";
  project.Setting.Publisher = "Pub";
  EXPECT_EQ(SubstitutePlaceholders("<ScreensaverName>/<Website>", project), "Pub/");
}

}  // namespace
}  // namespace kv
