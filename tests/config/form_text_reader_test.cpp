/*
 * Checks ReadFormText, which turns the text form of a designed window into a FormObject tree. It
 * checks names, classes, header kinds, properties with their typed values and source lines, and
 * the Error text for bad input. One full main window using the supported controls is read first.
 * Small snippets then cover each value kind, each header form, the per-class property lists and
 * the error messages, which give the fault and, where known, the line. Picture data is also
 * checked through ProbeFormPicture and DecodeFormPicture, and a bad picture shows up as a form
 * error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "config/form_classes.h"
#include "config/form_object.h"
#include "config/form_picture.h"
#include "tests/config/picture_fixture.h"

namespace kv {
namespace {

using Kind = FormValue::Kind;

const char kMainWindow[] =
    "object MainWindow: TfmKVConfigWindow\r\n"
    "  Left = 192\r\n"
    "  Top = -8\r\n"
    "  Caption = '<ScreensaverName> '#8364' Settings'\r\n"
    "  ClientHeight = 400\r\n"
    "  ClientWidth = 560\r\n"
    "  Color = clBtnFace\r\n"
    "  Font.Charset = DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Style = []\r\n"
    "  NoFrame = False\r\n"
    "  MaximizeOnShow = false\r\n"
    "  OldCreateOrder = False\r\n"
    "  Position = poScreenCenter\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object PageControl1: TPageControl\r\n"
    "    Left = 8\r\n"
    "    Top = 8\r\n"
    "    Width = 544\r\n"
    "    Height = 340\r\n"
    "    ActivePage = tsPictures\r\n"
    "    Anchors = [akLeft, akTop, akRight, akBottom]\r\n"
    "    HotTrack = True\r\n"
    "    TabOrder = 0\r\n"
    "    object tsPictures: TTabSheet\r\n"
    "      Caption = 'Pictures'\r\n"
    "      object lblTitle: TLabel\r\n"
    "        Left = 8\r\n"
    "        Top = 4\r\n"
    "        Width = 300\r\n"
    "        Height = 13\r\n"
    "        Caption = 'Pick the pictures you like:'\r\n"
    "        Font.Style = [fsBold]\r\n"
    "        ParentFont = False\r\n"
    "        Transparent = True\r\n"
    "      end\r\n"
    "      object Thumbs: TKVThumbnail2\r\n"
    "        Left = 8\r\n"
    "        Top = 24\r\n"
    "        Width = 320\r\n"
    "        Height = 280\r\n"
    "        Color = $00F0F0F0\r\n"
    "        Ctl3D = False\r\n"
    "        Options = [goFixedVertLine, goFixedHorzLine]\r\n"
    "        ShowCheckBox = True\r\n"
    "        ShowTitle = True\r\n"
    "        MultiRows = True\r\n"
    "        PictureWidth = 80\r\n"
    "        PictureHeight = 60\r\n"
    "      end\r\n"
    "      object Preview: TKVPreview\r\n"
    "        Left = 336\r\n"
    "        Top = 24\r\n"
    "        Width = 192\r\n"
    "        Height = 144\r\n"
    "        Cursor = crHandPoint\r\n"
    "        Hint = 'Click to see it full screen'\r\n"
    "        ShowHint = True\r\n"
    "      end\r\n"
    "    end\r\n"
    "    object tsAbout: TTabSheet\r\n"
    "      Caption = 'About'\r\n"
    "      ImageIndex = 1\r\n"
    "      object Memo: TMyMemo\r\n"
    "        Left = 8\r\n"
    "        Top = 8\r\n"
    "        Width = 520\r\n"
    "        Height = 200\r\n"
    "        Color = 15790320\r\n"
    "        Lines.Strings = (\r\n"
    "          'Made by <CompanyName>.'\r\n"
    "          ''\r\n"
    "          'It''s a long line that the designer ' +\r\n"
    "            'split over two lines.')\r\n"
    "        ReadOnly = True\r\n"
    "        ScrollBars = ssVertical\r\n"
    "        Text = 'Made by <CompanyName>.'#13#10#13#10'Visit <Website>'\r\n"
    "        TabOrder = 0\r\n"
    "      end\r\n"
    "      object Logo: TImage\r\n"
    "        Left = 8\r\n"
    "        Top = 260\r\n"
    "        Width = 64\r\n"
    "        Height = 48\r\n"
    "        Picture.Data = @LOGO@\r\n"
    "        Stretch = True\r\n"
    "      end\r\n"
    "      object Bevel1: TMyBevel\r\n"
    "        Left = 8\r\n"
    "        Top = 216\r\n"
    "        Width = 520\r\n"
    "        Height = 2\r\n"
    "        Shape = bsTopLine\r\n"
    "      end\r\n"
    "      object Shape1: TMyShape\r\n"
    "        Left = 8\r\n"
    "        Top = 224\r\n"
    "        Width = 65\r\n"
    "        Height = 65\r\n"
    "        Brush.Color = clNavy\r\n"
    "        Pen.Width = 2\r\n"
    "        Shape = stRoundRect\r\n"
    "      end\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Panel1: TPanel\r\n"
    "    Left = 0\r\n"
    "    Top = 356\r\n"
    "    Width = 560\r\n"
    "    Height = 44\r\n"
    "    Align = alBottom\r\n"
    "    BevelOuter = bvNone\r\n"
    "    TabOrder = 1\r\n"
    "    object btnNext: TMyButton\r\n"
    "      Left = 8\r\n"
    "      Top = 6\r\n"
    "      Width = 32\r\n"
    "      Height = 32\r\n"
    "      ButtonUp.Data = @UP@\r\n"
    "      ButtonOver.Data = @OVER@\r\n"
    "      ShowCaption = False\r\n"
    "      Transparent = True\r\n"
    "    end\r\n"
    "    object btnSettings: TBitBtn\r\n"
    "      Left = 360\r\n"
    "      Top = 8\r\n"
    "      Width = 90\r\n"
    "      Height = 28\r\n"
    "      Caption = '&Settings'\r\n"
    "      Glyph.Data = @GLYPH@\r\n"
    "      NumGlyphs = 2\r\n"
    "      TabOrder = 0\r\n"
    "    end\r\n"
    "    object btnClose: TButton\r\n"
    "      Left = 460\r\n"
    "      Top = 8\r\n"
    "      Width = 90\r\n"
    "      Height = 28\r\n"
    "      Cancel = True\r\n"
    "      Caption = 'Close'\r\n"
    "      TabOrder = 1\r\n"
    "    end\r\n"
    "    object cbMusic: TCheckBox\r\n"
    "      Left = 200\r\n"
    "      Top = 12\r\n"
    "      Width = 97\r\n"
    "      Height = 17\r\n"
    "      Caption = 'Music'\r\n"
    "      Checked = True\r\n"
    "      State = cbChecked\r\n"
    "      TabOrder = 2\r\n"
    "    end\r\n"
    "    object txtDuration: TEdit\r\n"
    "      Left = 300\r\n"
    "      Top = 10\r\n"
    "      Width = 40\r\n"
    "      Height = 21\r\n"
    "      TabOrder = 3\r\n"
    "      Text = '10'\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

// Returns the reader's Error message, or "no error", so tests can search its text. Exceptions of
// other types still escape.
std::string ErrorOf(const std::string& text) {
  try {
    ReadFormText(text);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// The main window with its pictures: bitmaps and JPEG pictures made by code.
std::string MainWindowText() {
  std::string text = kMainWindow;
  // Each marker is found once and replaced by the hex form of the value. A missing marker makes
  // find return npos, and replace then throws std::out_of_range.
  const auto put = [&text](const std::string& marker, const testing::Bytes& value) {
    text.replace(text.find(marker), marker.size(), testing::HexValue(value));
  };
  put("@UP@", testing::PictureValue("TBitmap", testing::BmpFile(testing::Pattern(32, 32))));
  put("@OVER@", testing::PictureValue("TJPEGImage", testing::JpegFile(testing::Pattern(32, 32))));
  // An empty class name gives a bare glyph value, which the probe reports with an empty
  // graphicClass.
  put("@GLYPH@", testing::PictureValue("", testing::BmpFile(testing::Pattern(36, 18))));
  put("@LOGO@", testing::PictureValue("TJPEGImage", testing::JpegFile(testing::Pattern(64, 48))));
  return text;
}

std::vector<std::string> ChildNames(const FormObject& object) {
  std::vector<std::string> names;
  for (const auto& child : object.children) names.push_back(child.name);
  return names;
}

TEST(FormTextReaderTest, ReadsADesignedMainWindow) {
  const FormObject window = ReadFormText(MainWindowText());
  EXPECT_EQ(window.name, "MainWindow");
  EXPECT_EQ(window.className, "TfmKVConfigWindow");
  EXPECT_EQ(window.header, FormObject::Header::Object);
  EXPECT_EQ(window.line, 1);
  // Dotted names such as Font.Height count as single properties, which gives 17 on the window
  // itself. Child objects are not properties.
  ASSERT_EQ(window.properties.size(), 17u);
  EXPECT_EQ(window.properties[1].name, "Top");
  EXPECT_EQ(window.properties[1].value.integer, -8);
  EXPECT_EQ(window.properties[1].line, 3);
  // Find ignores case. The #8364 between quoted parts becomes the single byte 0x80 in the joined
  // text.
  EXPECT_EQ(window.Find("caption")->value.text, "<ScreensaverName> \x80 Settings");
  EXPECT_EQ(window.Find("Font.Height")->value.integer, -11);
  EXPECT_EQ(window.Find("Font.Style")->value.kind, Kind::Set);
  EXPECT_TRUE(window.Find("Font.Style")->value.items.empty());
  EXPECT_EQ(window.Find("MaximizeOnShow")->value.kind, Kind::Boolean);
  EXPECT_FALSE(window.Find("MaximizeOnShow")->value.boolean);
  EXPECT_EQ(window.Find("Position")->value.text, "poScreenCenter");
  // A property that was not written is absent rather than given a default, so callers such as
  // FakeWindow supply their own.
  EXPECT_EQ(window.Find("Visible"), nullptr);

  EXPECT_EQ(ChildNames(window), (std::vector<std::string>{"PageControl1", "Panel1"}));
  const FormObject& pages = window.children[0];
  EXPECT_EQ(pages.line, 19);
  EXPECT_EQ(pages.Find("Anchors")->value.items,
            (std::vector<std::string>{"akLeft", "akTop", "akRight", "akBottom"}));
  EXPECT_EQ(ChildNames(pages), (std::vector<std::string>{"tsPictures", "tsAbout"}));
  const FormObject& pictures = pages.children[0];
  EXPECT_EQ(ChildNames(pictures), (std::vector<std::string>{"lblTitle", "Thumbs", "Preview"}));
  // $00F0F0F0 reads as a plain integer, so leading zeros in hex make no difference.
  EXPECT_EQ(pictures.children[1].Find("Color")->value.integer, 0xF0F0F0);
  EXPECT_EQ(pictures.children[2].className, "TKVPreview");

  const FormObject& memo = pages.children[1].children[0];
  EXPECT_EQ(memo.Find("Lines.Strings")->value.kind, Kind::StringList);
  // Quoted lines keep their order. '' gives an empty item, a doubled quote becomes one quote, and
  // + joins two parts into one item.
  EXPECT_EQ(memo.Find("Lines.Strings")->value.items,
            (std::vector<std::string>{"Made by <CompanyName>.", "",
                                      "It's a long line that the designer split over two lines."}));
  EXPECT_EQ(memo.Find("Text")->value.text, "Made by <CompanyName>.\r\n\r\nVisit <Website>");
  // The property after a list over several lines knows its own line.
  EXPECT_EQ(memo.Find("ReadOnly")->line, memo.Find("Lines.Strings")->line + 5);

  EXPECT_EQ(ChildNames(window.children[1]),
            (std::vector<std::string>{"btnNext", "btnSettings", "btnClose", "cbMusic", "txtDuration"}));

  const FormObject& next = window.children[1].children[0];
  // Binary values go to the picture reader as they are: ButtonUp holds a BMP and ButtonOver a
  // JPEG.
  const FormPicture up = DecodeFormPicture(next.Find("ButtonUp.Data")->value.bytes);
  EXPECT_TRUE(up.info.IsBitmap());
  EXPECT_EQ(up.pixels, testing::Pattern(32, 32));
  EXPECT_EQ(ProbeFormPicture(next.Find("ButtonOver.Data")->value.bytes).format, FormPictureFormat::Jpeg);
  const FormPictureInfo glyph =
      ProbeFormPicture(window.children[1].children[1].Find("Glyph.Data")->value.bytes);
  EXPECT_EQ(glyph.graphicClass, "");
  EXPECT_EQ(glyph.width, 36);
  const FormObject& logo = pages.children[1].children[1];
  EXPECT_EQ(logo.name, "Logo");
  EXPECT_EQ(DecodeFormPicture(logo.Find("Picture.Data")->value.bytes).pixels.Width(), 64);
  // The property after a picture over many lines knows its own line.
  const auto hex_lines = static_cast<int32_t>((logo.Find("Picture.Data")->value.bytes.size() + 31) / 32);
  EXPECT_EQ(logo.Find("Stretch")->line, logo.Find("Picture.Data")->line + hex_lines + 1);
}

TEST(FormTextReaderTest, APictureThatCannotBeReadIsAnErrorOfItsLine) {
  testing::Bytes lying = testing::PictureValue("TBitmap", testing::BmpFile(testing::Pattern(4, 4)));
  // The size field now claims 127 bytes against 118 present. The reader repeats the picture's own
  // message, adding the property name and the form line.
  lying[8] = 0x7F;
  const std::string bad = testing::HexValue(lying);
  EXPECT_NE(ErrorOf("object W: TForm\r\n  object I: TImage\r\n    Picture.Data = " + bad + "\r\n  end\r\nend")
                .find("Invalid picture in property Picture.Data: Picture: the size field (127 bytes) is "
                      "larger than the data (118 bytes) (line 3)"),
            std::string::npos);
  EXPECT_NE(
      ErrorOf(
          "object W: TForm\r\n  object I: TMyButton\r\n    ButtonUp.Data = {0B5449636F6E00}\r\n  end\r\nend")
          .find("Picture: unknown picture format (line 3)"),
      std::string::npos);
}

// The value of `DesignSize = <value>` on a window, a property that takes any value.
FormValue ValueOf(const std::string& value) {
  // Since DesignSize is the window's only property, it is found at index 0, and its value skips
  // any per-property type check.
  const FormObject window = ReadFormText("object W: TForm\r\n  DesignSize = " + value + "\r\nend\r\n");
  return window.properties.at(0).value;
}

TEST(FormTextReaderTest, ReadsEveryScalarKind) {
  struct Case {
    const char* text;
    Kind kind;
    int64_t integer;
    const char* str;
  };
  const Case cases[] = {
      {"0", Kind::Integer, 0, ""},
      {"-2147483648", Kind::Integer, -2147483648LL, ""},
      {"+17", Kind::Integer, 17, ""},
      {"9223372036854775807", Kind::Integer, INT64_MAX, ""},
      {"$7FFFFFFF", Kind::Integer, 0x7FFFFFFF, ""},
      {"$ff", Kind::Integer, 255, ""},
      {"$FFFFFFFF", Kind::Integer, 0xFFFFFFFFLL, ""},
      {"True", Kind::Boolean, 1, ""},
      {"FALSE", Kind::Boolean, 0, ""},
      {"clBtnFace", Kind::Identifier, 0, "clBtnFace"},
      {"Owner.Edit1", Kind::Identifier, 0, "Owner.Edit1"},
      {"nil", Kind::Identifier, 0, "nil"},
      {"''", Kind::String, 0, ""},
      {"'It''s'", Kind::String, 0, "It's"},
      {"''''", Kind::String, 0, "'"},
      {"#39", Kind::String, 0, "'"},
      {"'a'#13#10'b'", Kind::String, 0, "a\r\nb"},
      {"#$41#66'C'", Kind::String, 0, "ABC"},
      {"#233't'#233", Kind::String, 0, "\xE9t\xE9"},
      {"#8364#8482", Kind::String, 0, "\x80\x99"},
      {"#1024", Kind::String, 0, "?"},
      {"'caf\xE9'", Kind::String, 0, "caf\xE9"},
      {"'one ' +\r\n    'two ' +\n'three'", Kind::String, 0, "one two three"},
      {"'x' + #65 +\r'y'", Kind::String, 0, "xAy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const FormValue value = ValueOf(c.text);
    EXPECT_EQ(value.kind, c.kind);
    // Only the field of the expected kind is compared, and the Case's integer also serves as the
    // boolean's expected value.
    if (c.kind == Kind::Integer) {
      EXPECT_EQ(value.integer, c.integer);
    } else if (c.kind == Kind::Boolean) {
      EXPECT_EQ(value.boolean, c.integer != 0);
    } else {
      EXPECT_EQ(value.text, c.str);
    }
  }
}

TEST(FormTextReaderTest, ReadsReals) {
  const std::pair<const char*, double> cases[] = {
      {"1.5", 1.5}, {"-0.25", -0.25}, {"1.5E3", 1500.0}, {"2e-2", 0.02}, {"12.000000000000000000", 12.0}};
  for (const auto& [text, expected] : cases) {
    const FormValue value = ValueOf(text);
    EXPECT_EQ(value.kind, Kind::Real) << text;
    EXPECT_DOUBLE_EQ(value.real, expected) << text;
  }
}

TEST(FormTextReaderTest, ReadsSetsListsBinaryAndCollections) {
  // Sets allow spaces and line breaks around items and commas.
  EXPECT_EQ(ValueOf("[akLeft,akTop , akRight]").items,
            (std::vector<std::string>{"akLeft", "akTop", "akRight"}));
  EXPECT_EQ(ValueOf("[\r\n  fsBold,\r\n  fsItalic]").items, (std::vector<std::string>{"fsBold", "fsItalic"}));
  // A parenthesised list keeps each item's text, even when the item is a number.
  EXPECT_EQ(ValueOf("( 320\r\n 240)").items, (std::vector<std::string>{"320", "240"}));
  EXPECT_EQ(ValueOf("()").kind, Kind::StringList);
  EXPECT_TRUE(ValueOf("()").items.empty());

  // Hex digits of either case may be split over lines. Each pair gives one byte, in order.
  const FormValue binary = ValueOf(
      "{\r\n"
      "      0001FFfe7F80\r\n"
      "      0A0b}");
  EXPECT_EQ(binary.kind, Kind::Binary);
  EXPECT_EQ(binary.bytes, (std::vector<uint8_t>{0x00, 0x01, 0xFF, 0xFE, 0x7F, 0x80, 0x0A, 0x0B}));
  EXPECT_TRUE(ValueOf("{}").bytes.empty());

  const FormValue collection = ValueOf(
      "<\r\n"
      "    item\r\n"
      "      Caption = 'First'\r\n"
      "      Width = 50\r\n"
      "    end\r\n"
      "    item [3]\r\n"
      "      Sub = <\r\n"
      "        item\r\n"
      "          Font.Style = [fsBold]\r\n"
      "        end>\r\n"
      "    end\r\n"
      "    item\r\n"
      "    end>");
  ASSERT_EQ(collection.kind, Kind::Collection);
  ASSERT_EQ(collection.collection.size(), 3u);
  EXPECT_EQ(collection.collection[0][0].name, "Caption");
  EXPECT_EQ(collection.collection[0][0].value.text, "First");
  EXPECT_EQ(collection.collection[0][1].value.integer, 50);
  EXPECT_EQ(collection.collection[0][1].line, 5);
  ASSERT_EQ(collection.collection[1][0].value.kind, Kind::Collection);
  EXPECT_EQ(collection.collection[1][0].value.collection[0][0].value.items,
            std::vector<std::string>{"fsBold"});
  // An item with no properties stays as an empty entry rather than being dropped.
  EXPECT_TRUE(collection.collection[2].empty());
  EXPECT_TRUE(ValueOf("<>").collection.empty());
}

TEST(FormTextReaderTest, ReadsEveryHeaderForm) {
  // Lines end in LF alone here. An object's index follows its class in brackets, and the header
  // word is read without regard to case.
  const FormObject window = ReadFormText(
      "inherited MainWindow: TfmKVConfigWindow\n"
      "  inline Frame1: TPanel [2]\n"
      "  end\n"
      "  OBJECT TLabel\n"
      "  END\n"
      "  object Label2 : tlabel [0]\n"
      "    caption = 'x'\n"
      "  end\n"
      "end");
  EXPECT_EQ(window.header, FormObject::Header::Inherited);
  ASSERT_EQ(window.children.size(), 3u);
  EXPECT_EQ(window.children[0].header, FormObject::Header::Inline);
  EXPECT_EQ(window.children[0].index, 2);
  // A header with only a class gives an empty name.
  EXPECT_EQ(window.children[1].name, "");
  EXPECT_EQ(window.children[1].className, "TLabel");
  EXPECT_FALSE(window.children[1].index.has_value());
  EXPECT_EQ(window.children[2].name, "Label2");
  // The class keeps the case it was written in, though it is matched against the known classes
  // without regard to case.
  EXPECT_EQ(window.children[2].className, "tlabel");
  EXPECT_EQ(window.children[2].index, 0);
  EXPECT_EQ(window.children[2].line, 6);
}

TEST(FormTextReaderTest, AcceptsEveryClassWithoutRegardToCase) {
  // Each listed class is read both as listed and in lower case, with Tag as the property each one
  // must accept.
  for (const std::string_view name : FormClassNames()) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& written : {std::string(name), lower}) {
      EXPECT_NO_THROW(
          ReadFormText("object W: TForm\r\n  object C: " + written + "\r\n    Tag = 1\r\n  end\r\nend"))
          << written;
    }
  }
  EXPECT_EQ(FormClassNames().size(), 18u);
  EXPECT_EQ(CanonicalFormClass("TFMKVCONFIGWINDOW"), "TfmKVConfigWindow");
  // Only the listed classes are known, so TStringGrid has no canonical name.
  EXPECT_EQ(CanonicalFormClass("TStringGrid"), std::nullopt);
}

TEST(FormTextReaderTest, ChecksPropertiesOfEachClass) {
  // Properties the designer writes for a class, and ones the class lacks.
  struct Case {
    const char* class_name;
    const char* line;
    bool accepted;
  };
  // Each class checks names against its own property list. The rejected cases are an event
  // (OnClick), unknown names, a group name without a member, an unknown member, and properties of
  // another class. ShowButtons exists on TfmKVConfigWindow but not on TForm, and there it matches
  // without regard to case.
  const Case cases[] = {
      {"TLabel", "WordWrap = True", true},
      {"TLabel", "Layout = tlCenter", true},
      {"TLabel", "Picture.Data = {00}", false},
      {"TImage", "Stretch = True", true},
      {"TImage", "Caption = 'x'", false},
      {"TMyButton", "ButtonDisable.Data = {}", true},
      {"TMyButton", "AllowDown = True", true},
      {"TMyShape", "Pen.Color = clRed", true},
      {"TMyShape", "Brush.Style = bsClear", true},
      {"TMyShape", "Brush.Width = 2", false},
      {"TMyBevel", "Style = bsRaised", true},
      {"TEdit", "BorderStyle = bsNone", true},
      {"TEdit", "WordWrap = True", false},
      {"TMyMemo", "WordWrap = False", true},
      {"TPageControl", "TabPosition = tpBottom", true},
      {"TPanel", "BevelInner = bvLowered", true},
      {"TKVThumbnail2", "PictureHeight = 60", true},
      {"TKVPreview", "Cursor = -21", true},
      {"TCheckBox", "Checked = True", true},
      {"TTabSheet", "TabVisible = False", true},
      {"TButton", "Glyph.Data = {}", false},
      {"TLabel", "OnClick = Label1Click", false},
      {"TLabel", "Foo = 1", false},
      {"TLabel", "Font = 1", false},
      {"TLabel", "Font.Foo = 1", false},
      {"TForm", "HorzScrollBar.Range = 200", true},
      {"TfmKVConfigWindow", "showbuttons = True", true},
      {"TForm", "ShowButtons = True", false},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("object W: TForm\r\n  object C: ") + c.class_name + "\r\n    " +
                             c.line + "\r\n  end\r\nend";
    if (c.accepted) {
      EXPECT_NO_THROW(ReadFormText(text)) << c.class_name << " " << c.line;
    } else {
      EXPECT_THROW(ReadFormText(text), Error) << c.class_name << " " << c.line;
    }
  }
}

TEST(FormTextReaderTest, ErrorsNameTheFaultAndItsLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"object W: TfmSkin\r\nend", "Class TfmSkin not found (line 1)"},
      {"object W: TForm\r\n  Left = 1\r\n  object B: tbutton1\r\n  end\r\nend",
       "Class tbutton1 not found (line 3)"},
      {"object W: TForm\r\n  Tag = 1\r\n  Frobnicate = 2\r\nend",
       "Property Frobnicate does not exist in class TForm (line 3)"},
      {"object W: TForm\r\n  Left = 'ten'\r\nend", "Invalid value of property Left: a string (line 2)"},
      {"object W: TForm\r\n  Caption = 12\r\nend", "Invalid value of property Caption: an integer (line 2)"},
      {"object W: TForm\r\n  Visible = 1\r\nend", "Invalid value of property Visible: an integer (line 2)"},
      {"object W: TForm\r\n\r\n  Caption = 'open\r\nend",
       "Malformed value of property Caption: unterminated string (line 3)"},
      {"object W: TForm\r\n  Caption = 'a' +\r\n  Left = 1\r\nend",
       "Malformed value of property Caption: string expected after \"+\""},
      {"object W: TForm\r\n  Icon.Data = {\r\n  0A0\r\n  }\r\nend",
       "Malformed value of property Icon.Data: odd number of hexadecimal digits (line 3)"},
      {"object W: TForm\r\n  Icon.Data = {\r\n  0A0G}\r\nend",
       "Malformed value of property Icon.Data: bad hexadecimal digit \"G\" (line 3)"},
      {"object W: TForm\r\n  Icon.Data = {0A0B",
       "Malformed value of property Icon.Data: \"}\" missing (line 2)"},
      {"object W: TForm\r\n  Left = 12x\r\nend", "Malformed value of property Left: bad number (line 2)"},
      {"object W: TForm\r\n  Left = 99999999999999999999\r\nend",
       "Malformed value of property Left: integer out of range (line 2)"},
      {"object W: TForm\r\n  Left = $\r\nend",
       "Malformed value of property Left: hexadecimal digits expected"},
      {"object W: TForm\r\n  Left = -\r\nend",
       "Malformed value of property Left: digits expected after the sign"},
      {"object W: TForm\r\n  Anchors = [akLeft akTop]\r\nend",
       "Malformed value of property Anchors: \",\" or \"]\" expected"},
      {"object W: TForm\r\n  Anchors = [akLeft,]\r\nend",
       "Malformed value of property Anchors: unexpected \"]\""},
      {"object W: TForm\r\n  Caption = #\r\nend",
       "Malformed value of property Caption: character code expected"},
      {"object W: TForm\r\n  Caption = #70000\r\nend", "character code out of range"},
      {"object W: TForm\r\n  DesignSize = <item Left = 1>\r\nend",
       "Property name expected but \">\" found (line 2)"},
      {"object W: TForm\r\n  DesignSize = <foo end>\r\nend", "\"item\" expected but \"foo\" found"},
      {"object W: TForm\r\n  DesignSize = (1 2\r\nend",
       "Malformed value of property DesignSize: \")\" missing (line 3)"},
      {"object W: TForm\r\n  Left 1\r\nend", "\"=\" after Left expected but \"1\" found (line 2)"},
      {"object W: TForm\r\n  Left = 1\r\n", "\"end\" of W missing"},
      {"object W: TForm\r\nend\r\nobject X: TForm\r\nend", "Unexpected text after the end of W (line 3)"},
      {"", "The form text is empty"},
      {"W: TForm\r\nend", "\"object\" expected but \"W\" found"},
      {"object W: TForm\r\n  = 1\r\nend", "Property name expected but \"=\" found (line 2)"},
      {"object W: TForm [x]\r\nend", "Object index"},
      // Sizes and positions have bounds; nothing is laid out beyond them.
      {"object W: TfmKVConfigWindow\r\n  ClientWidth = 2147483647\r\nend",
       "Property ClientWidth = 2147483647 is out of range: it may go from -8192 to 8192 (line 2)"},
      {"object W: TForm\r\n  object P: TPanel\r\n    Left = -40000\r\n  end\r\nend",
       "Property Left = -40000 is out of range: it may go from -32767 to 32767 (line 3)"},
      {"object W: TForm\r\n  Font.Height = -100000\r\nend", "Property Font.Height = -100000 is out of range"},
      {"object W: TForm\r\n  object S: TShape\r\n    Pen.Width = 9000\r\n  end\r\nend", "out of range"},
  };
  for (const auto& [text, message] : cases) {
    // On failure, both the form text and the message received are printed. Getting that message
    // calls ErrorOf a second time.
    EXPECT_NE(ErrorOf(text).find(message), std::string::npos) << text << "\n -> " << ErrorOf(text);
  }
}

TEST(FormTextReaderTest, DeepNestingIsAnErrorNotACrash) {
  std::string deep = "object W: TForm\r\n";
  // 5000 object headers with no end: the depth limit has to trigger before the missing end is
  // noticed.
  for (int i = 0; i < 5000; ++i) deep += "object P: TPanel\r\n";
  EXPECT_NE(ErrorOf(deep).find("nested too deeply"), std::string::npos);
  std::string sets = "object W: TForm\r\n  DesignSize = ";
  // Also covers depth within one property value, where each opening bracket starts another item.
  for (int i = 0; i < 5000; ++i) sets += "<item X = ";
  EXPECT_NE(ErrorOf(sets).find("nested too deeply"), std::string::npos);
}

}  // namespace
}  // namespace kv
