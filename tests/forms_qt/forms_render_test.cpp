// kvtool forms render on form definition files.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>

#include "tests/forms_qt/forms_fixture.h"

namespace kv {
namespace {

int RenderForm(const std::string& form_file, const std::string& form, const std::string& png) {
  const char* build = std::getenv("KV_BUILD_DIR");
  const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(build ? build : ".") +
                              "/tools/kvtool/kvtool' forms render '" + form_file + "' --form " + form + " -o '" +
                              png + "' 2>/dev/null";
  return WEXITSTATUS(std::system(command.c_str()));
}

std::string FormFile(const std::vector<std::string>& lines) {
  std::string text = "1\r\n" + std::to_string(lines.size()) + "\r\n";
  for (const auto& line : lines) text += line + "\r\n";
  return text + "0\r\n0\r\n";
}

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
  std::ofstream(form_file, std::ios::binary) << FormFile({"object Main: TForm", "  object X: TTreeView", "  end", "end"});
  EXPECT_NE(RenderForm(form_file, "Main", missing), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace kv
