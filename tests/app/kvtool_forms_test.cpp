// kvtool forms info on form definition files and screensavers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/config/picture_fixture.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

// Built binaries are looked up under KV_BUILD_DIR, or the current folder when it is unset.
std::string BuildDir() {
  const char* dir = std::getenv("KV_BUILD_DIR");
  return dir ? dir : ".";
}

class KvtoolFormsTest : public ::testing::Test {
 protected:
  struct Result {
    int code;
    std::string out;
    std::string err;
  };
  Result Info(const std::string& path, const std::string& options = "") {
    const std::string out = dir_ / "out.json";
    const std::string err = dir_ / "err.txt";
    // XDG_RUNTIME_DIR is removed and TMPDIR points at tmp, so any temporary unpacking happens
    // there, where a test later checks it was emptied.
    const std::string command = "env -u XDG_RUNTIME_DIR TMPDIR='" + dir_ / "tmp" + "' '" + BuildDir() +
                                "/tools/kvtool/kvtool' forms info '" + path + "' " + options + " >'" + out +
                                "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    // Output files that were never written read as empty strings, so a failed run still gives text
    // to compare.
    return {WEXITSTATUS(status), testing::ReadFile(out).value_or(""), testing::ReadFile(err).value_or("")};
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ / name;
    testing::WriteFile(path, bytes);
    return path;
  }
  // tmp must exist before Info runs, because it is handed to kvtool as TMPDIR.
  void SetUp() override { std::filesystem::create_directory(dir_ / "tmp"); }

  testing::TempDir dir_;
};

// One definition around a form text and an action text.
std::string FormFile(const std::string& form_text, const std::string& actions = "0") {
  // A line count is the number of newlines plus one: "a\r\nb" counts 2, and text with no trailing
  // newline still counts its last line.
  auto lines = [](const std::string& text) {
    size_t n = 1;
    for (char c : text) n += c == '\n';
    return std::to_string(n);
  };
  // The layout is a form count of 1, the form's line count and text, the action text's line count
  // and text, then a closing 0.
  return "1\r\n" + lines(form_text) + "\r\n" + form_text + "\r\n" + lines(actions) + "\r\n" + actions +
         "\r\n0\r\n";
}

TEST_F(KvtoolFormsTest, PrintsEveryValueKind) {
  const std::string text =
      "object W: TfmSkin\r\n"
      "  Visible = True\r\n"
      "  Left = -3\r\n"
      "  Top = $10\r\n"
      "  DesignSize = 1.25\r\n"
      "  KeyPreview = True\r\n"
      "  Color = clBtnFace\r\n"
      "  Caption = 'caf'#233' '#8364 +\r\n"
      "    ' ''x'''\r\n"
      "  Anchors = [akLeft, akTop]\r\n"
      "  HorzScrollBar.Tabs = (\r\n"
      "    'a'\r\n"
      "    'b')\r\n"
      "  Icon.Data = {\r\n"
      "    0001}\r\n"
      "  GlassFrame.Items = <\r\n"
      "    item\r\n"
      "      Width = 5\r\n"
      "    end>\r\n"
      "  OnShow = FormShow\r\n"
      "end";
  // The action text gives key W, kind 1 and parameter Other, followed by a blank line. --form w in
  // lower case still selects W.
  const auto result = Info(Write("kinds.wui", FormFile(text, "1\r\nW\r\n1\r\nOther\r\n\r\n")), "--form w");
  EXPECT_EQ(result.code, 0) << result.err;
  // The expected output shows the class renamed to TfmKVConfigWindow and the Visible and OnShow
  // lines dropped from both text and properties. It also shows $10 read as 16, #233 and #8364
  // decoded, doubled quotes undone, and four hex digits counted as 2 bytes, while "lines" still
  // counts all 21 original lines.
  EXPECT_EQ(result.out,
            R"json({
  "forms": [
    {
      "name": "W",
      "lines": 21,
      "actions": [
        {
          "key": "W",
          "kind": 1,
          "param1": "Other",
          "param2": " ",
          "param3": " "
        }
      ]
    }
  ],
  "form": {
    "name": "W",
    "text": [
      "object W: TfmKVConfigWindow",
      "  Left = -3",
      "  Top = $10",
      "  DesignSize = 1.25",
      "  KeyPreview = True",
      "  Color = clBtnFace",
      "  Caption = 'caf'#233' '#8364 +",
      "    ' ''x'''",
      "  Anchors = [akLeft, akTop]",
      "  HorzScrollBar.Tabs = (",
      "    'a'",
      "    'b')",
      "  Icon.Data = {",
      "    0001}",
      "  GlassFrame.Items = <",
      "    item",
      "      Width = 5",
      "    end>",
      "end"
    ],
    "window": {
      "name": "W",
      "class": "TfmKVConfigWindow",
      "properties": {
        "Left": -3,
        "Top": 16,
        "DesignSize": 1.25,
        "KeyPreview": true,
        "Color": "clBtnFace",
        "Caption": "café € 'x'",
        "Anchors": [
          "akLeft",
          "akTop"
        ],
        "HorzScrollBar.Tabs": [
          "a",
          "b"
        ],
        "Icon.Data": {
          "bytes": 2
        },
        "GlassFrame.Items": [
          {
            "Width": 5
          }
        ]
      },
      "children": []
    }
  },
  "error": null
}
)json");
}

TEST_F(KvtoolFormsTest, AScreensaverFillsInItsProjectTextsAndDescribesPictures) {
  // One picture is stored as a BMP inside a TBitmap value and one as a JPEG inside a TJPEGImage
  // value, both hex-encoded into the form text.
  const testing::Bytes up = testing::PictureValue("TBitmap", testing::BmpFile(testing::Pattern(32, 24)));
  const testing::Bytes over =
      testing::PictureValue("TJPEGImage", testing::JpegFile(testing::Pattern(40, 30)));
  const std::string form = FormFile(
      "object MainWindow: TForm\r\n"
      "  Caption = 'About <ScreensaverName>'\r\n"
      "  object btnWeb: TMyButton\r\n"
      "    Hint = '<Website>'\r\n"
      "    ButtonUp.Data = " +
          testing::HexValue(up) +
          "\r\n"
          "    ButtonOver.Data = " +
          testing::HexValue(over) +
          "\r\n"
          "  end\r\n"
          "end",
      "1\r\nbtnWeb\r\n0\r\n<Website>\r\n\r\n");
  // Packed as a screensaver, the [General] ProductName and Website replace the <ScreensaverName>
  // and <Website> markers in form text and properties. Action parameters keep their markers, and
  // an apostrophe in the name is doubled inside the quoted text line.
  const std::string saver =
      Write("Bob.scr",
            "program" + testing::Payload(
                            {"", "[General]\r\nProductName=Bob's Saver\r\nWebsite=http://b.example/\r\n", ""},
                            {}, {}, form));
  // Form names match regardless of case.
  const auto result = Info(saver, "--form MAINWINDOW");
  EXPECT_EQ(result.code, 0) << result.err;
  const std::string up_json = R"("ButtonUp.Data": {
              "bytes": )" + std::to_string(up.size()) +
                              R"(,
              "format": "bmp",
              "width": 32,
              "height": 24
            })";
  // The BMP's reported byte count is the size of the whole hex value, type name included.
  for (const std::string& expected : {
           up_json,
           std::string(R"("param1": "<Website>")"),
           std::string(R"("  Caption = 'About Bob''s Saver'")"),
           std::string(R"("Caption": "About Bob's Saver")"),
           std::string(R"("Hint": "http://b.example/")"),
           std::string(R"("format": "jpeg",
              "width": 40,
              "height": 30)"),
       }) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
  }
  // The temporary folder is gone again.
  for (const auto& folder : testing::Listing(dir_ / "tmp")) {
    // A folder may remain under tmp, but it must hold nothing.
    EXPECT_TRUE(testing::Listing(dir_ / "tmp" + "/" + folder).empty()) << folder;
  }
  // A plain form file keeps its markers.
  EXPECT_NE(Info(Write("plain.wui", form), "--form MainWindow").out.find("'About <ScreensaverName>'"),
            std::string::npos);
}

TEST_F(KvtoolFormsTest, FailuresKeepWhatWasReadAndExitWithOne) {
  // A valid one-form body without its leading form count, so each case can prefix its own count.
  const std::string good = "1\r\nobject A: TForm\r\n0\r\n0\r\n";
  struct Case {
    std::string file;
    std::string options;
    // Text the output must still contain despite the error, showing what was read before the
    // failure.
    std::string in_out;
    std::string error;
  };
  // Each case pairs a failure with what survives it: a second form that is cut short keeps the
  // first form's name, and an unknown form prints form null. A bad property value or picture
  // prints window null, and an unknown class keeps the form text.
  const Case cases[] = {
      {"2\r\n" + good + "1\r\n", "", "\"name\": \"A\"", "The form definition file ends early"},
      {"1\r\n" + good, "--form B", "\"form\": null", "Form \\\"B\\\" not found"},
      {"1\r\n3\r\nobject A: TForm\r\n  Tag = 'x'\r\nend\r\n0\r\n0\r\n", "--form A", "\"window\": null",
       "Invalid value of property Tag: a string (line 2)"},
      {"1\r\n3\r\nobject A: TForm\r\n  object P: TStringGrid\r\nend\r\n0\r\n0\r\n", "--form A",
       "\"  object P: TStringGrid\"", "Class TStringGrid not found (line 2)"},
      {"1\r\n4\r\nobject A: TForm\r\n  object I: TImage\r\n    Picture.Data = "
       "{07544269746D6170FF000000424D}\r\n"
       "end\r\n0\r\n0\r\n",
       "--form A", "\"window\": null",
       "Invalid picture in property Picture.Data: Picture: the size field (255 bytes) is larger than the "
       "data (2 "
       "bytes) (line 3)"},
  };
  for (const auto& c : cases) {
    // Every failure must end with 1, write to stderr, and still print JSON whose error field
    // begins with the expected message.
    const auto result = Info(Write("bad.wui", c.file), c.options);
    EXPECT_EQ(result.code, 1) << c.file;
    EXPECT_NE(result.out.find(c.in_out), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"error\": \"" + c.error), std::string::npos) << result.out;
    EXPECT_FALSE(result.err.empty());
  }
}

}  // namespace
}  // namespace kv
