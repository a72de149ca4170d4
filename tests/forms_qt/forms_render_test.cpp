// kvtool forms render on form definition files.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <utility>

#include "image/bmp_codec.h"
#include "package/pack_writer.h"
#include "tests/forms_qt/forms_fixture.h"

namespace kv {
namespace {

// Runs kvtool forms render through the shell on Qt's offscreen platform, from KV_BUILD_DIR or else
// the current directory, with stderr discarded. Returns the exit status. The paths are wrapped in
// single quotes and the form name is not quoted, so none of them may hold a single quote or, for
// the form, a space.
int RenderForm(const std::string& form_file, const std::string& form, const std::string& png) {
  const char* build = std::getenv("KV_BUILD_DIR");
  const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(build ? build : ".") +
                              "/tools/kvtool/kvtool' forms render '" + form_file + "' --form " + form + " -o '" +
                              png + "' 2>/dev/null";
  return WEXITSTATUS(std::system(command.c_str()));
}

// Runs kvtool with the arguments; its exit code and what it wrote on stderr.
std::pair<int, std::string> Kvtool(const std::string& args) {
  // The redirections apply in order: 2>&1 points stderr at the pipe, then >/dev/null sends stdout
  // away, so only stderr is read. If popen fails the result is -1 with no text.
  const char* build = std::getenv("KV_BUILD_DIR");
  const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(build ? build : ".") +
                              "/tools/kvtool/kvtool' " + args + " 2>&1 >/dev/null";
  std::string err;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) err += buffer;
  return {WEXITSTATUS(::pclose(pipe)), err};
}

// Wraps the lines as 1, the line count, the lines, then two lines of 0, each ending in CR LF. For
// two lines the text starts "1\r\n2\r\n" and ends "0\r\n0\r\n".
std::string FormFile(const std::vector<std::string>& lines) {
  std::string text = "1\r\n" + std::to_string(lines.size()) + "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text + "0\r\n0\r\n";
}

// The panels with Tag 3 and Tag 1 are drawn, while the one with Tag 2 leaves the white client
// showing. The alBottom panel of height 20 covers rows 80 to 99, so row 79 is still white.
TEST(FormsRender, ClientAreaWithControlsShownByTheirTag) {
  test::ScratchFolder folder;
  const std::string form_file = folder.File("KVGUI.wui");
  std::ofstream(form_file, std::ios::binary) << FormFile({
      "object Main: TfmSkin",
      "  ClientWidth = 200",
      "  ClientHeight = 100",
      "  Color = clWhite",
      "  OnShow = FormShow",
      "  object Shown: TPanel",
      "    Left = 10", "    Top = 10", "    Width = 40", "    Height = 30",
      "    Color = clRed", "    BevelOuter = bvNone", "    Tag = 3",
      "  end",
      "  object Hidden: TPanel",
      "    Left = 100", "    Top = 10", "    Width = 40", "    Height = 30",
      "    Color = clBlue", "    BevelOuter = bvNone", "    Tag = 2",
      "  end",
      "  object Bottom: TPanel",
      "    Height = 20", "    Align = alBottom", "    Color = clLime", "    BevelOuter = bvNone", "    Tag = 1",
      "  end",
      "end",
  });
  const std::string png = folder.File("main.png");
  // The form is asked for as MAIN although the object is named Main, and the render still
  // succeeds.
  ASSERT_EQ(RenderForm(form_file, "MAIN", png), 0);
  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(image.pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(110, 20) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(100, 90) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(image.pixel(100, 79) & 0xFFFFFF, 0xFFFFFFu);

  // An unknown form or class: an error, no picture.
  const std::string missing = folder.File("none.png");
  EXPECT_NE(RenderForm(form_file, "Other", missing), 0);
  // The file is rewritten with a TTreeView child, which must also make the render fail.
  std::ofstream(form_file, std::ios::binary) << FormFile({"object Main: TForm", "  object X: TTreeView", "  end", "end"});
  EXPECT_NE(RenderForm(form_file, "Main", missing), 0);
  // Neither failed run may leave a picture file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// A screensaver whose list names a picture in another letter case than its
// file: the render opens the window as /C does and finds the file.
TEST(FormsRender, ListEntriesFindTheirFilesInAnyLetterCase) {
  // The .scr holds bytes that are not a runtime, followed by what WritePack adds: the project text
  // twice and an empty entry, the list line P0.BMP, the bitmap bytes, and the form. The project
  // lists the picture as p0.bmp in lower case.
  test::ScratchFolder folder;
  const std::string project = "[FileList]\r\np0.bmp=1\r\n[General]\r\nProductName=Case\r\n";
  const std::vector<uint8_t> bmp = EncodeBmp(Bitmap32(64, 48, 0xFF2040C0u));
  const std::string form = FormFile({
      "object Main: TfmSkin", "  ClientWidth = 200", "  ClientHeight = 150", "  Color = clWhite",
      "  object Grid: TKVThumbnail2", "    Left = 0", "    Top = 0", "    Width = 200", "    Height = 150",
      "    Color = clWhite", "    PictureWidth = 64", "    PictureHeight = 48", "    Tag = 1", "  end", "end"});
  std::string scr = "not a runtime, only bytes before the payload";
  WritePack(scr, {PackBytes({project, project, ""}), "P0.BMP\r\n",
                  PackBytes({std::string(bmp.begin(), bmp.end())}), form});
  const std::string path = folder.File("Case.scr");
  std::ofstream(path, std::ios::binary) << scr;
  const std::string png = folder.File("case.png");
  // The render has to find the picture although the list says P0.BMP.
  ASSERT_EQ(RenderForm(path, "Main", png), 0);
  const QImage image(QString::fromStdString(png));
  // Inside the first cell's picture (from (15, 15) of the cell, 64 x 48).
  EXPECT_EQ(image.pixel(40, 40) & 0xFFFFFF, 0x2040C0u);
}

// Both forms info and forms render are given the folder itself (File("")) and a named pipe. Each
// run must exit with 1 and name "not a regular file" on stderr. A message that mentions bad_alloc
// fails the test.
TEST(FormsRender, FoldersAndFifosAreRefusedByName) {
  test::ScratchFolder folder;
  const std::string fifo = folder.File("fifo.wui");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder.File(""), fifo}) {
    for (const std::string& command : {"forms info '" + path + "'",
                                       "forms render '" + path + "' --form Main -o '" + folder.File("x.png") + "'"}) {
      const auto [code, err] = Kvtool(command);
      EXPECT_EQ(code, 1) << command;
      EXPECT_NE(err.find("not a regular file"), std::string::npos) << command << ": " << err;
      EXPECT_EQ(err.find("bad_alloc"), std::string::npos) << err;
    }
  }
}

}  // namespace
}  // namespace kv
