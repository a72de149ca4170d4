// kvtool's messages for common mistakes, --version, and the picture commands
// on pictures of different sizes.
#include <gtest/gtest.h>

#include "image/bmp_codec.h"
#include "image/picture_loader.h"
#include "tests/tools/tool_runner.h"

namespace kv::testing {
namespace {

// A 4 x 4 BMP is saved and renamed to photo.jpg. This gives a readable picture under a .jpg name,
// which info must report as holding no payload and scene info as not a scene file.
TEST(KvtoolMessages, NameTheFileOrTheOptionAndTheReason) {
  TempDir dir;
  std::filesystem::create_directory(dir / "proj");
  WriteFile(dir / "proj/project.ini", "[FileList]\n");
  SaveBmp(Bitmap32(4, 4), dir / "photo.jpg.bmp");
  std::filesystem::rename(dir / "photo.jpg.bmp", dir / "photo.jpg");
  // Each case pairs a command line with a fragment its stderr must hold. A trailing -o with
  // nothing after it asks for the missing-value message, while leaving -o out asks for the
  // required-option one.
  const std::pair<std::string, std::string> cases[] = {
      {"info " + Quote(dir / "nosuch.scr"), dir / "nosuch.scr does not exist"},
      {"info " + Quote(dir / "photo.jpg"), "no screensaver payload found in " + dir / "photo.jpg"},
      {"pack " + Quote(dir / "proj") + " -o", "-o needs a value"},
      {"pack " + Quote(dir / "proj"), "-o OUT.scr is required"},
      {"scene info " + Quote(dir / "photo.jpg"), dir / "photo.jpg is not a scene file"},
      {"scene info " + Quote(dir / "nosuch.KVP"), dir / "nosuch.KVP does not exist"},
      {"scene build " + Quote(dir / "m.ini") + " -o", "-o needs a value"},
  };
  for (const auto& [args, message] : cases) {
    const ToolRun run = RunKvtool(args, dir.path());
    EXPECT_EQ(run.code, 1) << args;
    // Matched with find, so the fragment may sit inside a longer line. On failure the arguments
    // and all of stderr are printed.
    EXPECT_NE(run.err.find(message), std::string::npos) << args << "\n" << run.err;
  }
}

TEST(KvtoolMessages, BothProgramsTellTheirVersion) {
  TempDir dir;
  const ToolRun tool = RunKvtool("--version", dir.path());
  EXPECT_EQ(tool.code, 0);
  EXPECT_TRUE(tool.out.starts_with("kvtool ")) << tool.out;
  const ToolRun saver = RunProgram(BuildDir() + "/app/kvsaver", "--version", dir.path());
  EXPECT_EQ(saver.code, 0);
  // substr(7) drops the seven characters of "kvtool ", so whatever follows, version and line end
  // alike, must be the same after "kvsaver ".
  EXPECT_EQ(saver.out, "kvsaver " + tool.out.substr(7));
}

// A tall new picture over a wide old one: fitted to the old one's size,
// keeping its shape, centred on black.
TEST(KvtoolRenderTransition, FitsPicturesOfDifferentSizes) {
  TempDir dir;
  SaveBmp(Bitmap32(40, 30, 0xFFFF0000u), dir / "old.bmp");
  SaveBmp(Bitmap32(20, 40, 0xFF0000FFu), dir / "new.bmp");
  const ToolRun run = RunKvtool("render transition " + Quote(dir / "old.bmp") + " " + Quote(dir / "new.bmp") +
                                    " --effect 1 --progress 100 -o " + Quote(dir / "out.png"),
                                dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  const Bitmap32 out = LoadPicture(dir / "out.png");
  ASSERT_EQ(out.Width(), 40);
  ASSERT_EQ(out.Height(), 30);
  // 20 x 40 fitted to a height of 30 is 15 wide, at x = 12.
  EXPECT_EQ(out.Pixel(11, 15) & 0xFFFFFFu, 0x000000u);
  // Columns 12 to 26 are the 15 blue ones, and rows 0 and 29 show that the fitted picture spans
  // the full height.
  EXPECT_EQ(out.Pixel(12, 0) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(out.Pixel(26, 29) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(out.Pixel(27, 15) & 0xFFFFFFu, 0x000000u);

  // At progress 0 only the old 40 x 30 picture shows. On an 80 x 30 screen it keeps its size and
  // sits at (80 - 40) / 2 = 20, so column 19 is black and column 20 red.
  const ToolRun screen = RunKvtool("render transition " + Quote(dir / "old.bmp") + " " + Quote(dir / "new.bmp") +
                                       " --effect 1 --progress 0 --screen 80x30 -o " + Quote(dir / "wide.png"),
                                   dir.path());
  ASSERT_EQ(screen.code, 0) << screen.err;
  const Bitmap32 wide = LoadPicture(dir / "wide.png");
  ASSERT_EQ(wide.Width(), 80);
  EXPECT_EQ(wide.Pixel(19, 15) & 0xFFFFFFu, 0x000000u);
  EXPECT_EQ(wide.Pixel(20, 15) & 0xFFFFFFu, 0xFF0000u);
}

TEST(KvtoolTransitionsSheet, IsAGridNoSideAbove8000Pixels) {
  TempDir dir;
  SaveBmp(Bitmap32(64, 48, 0xFFFF0000u), dir / "old.bmp");
  SaveBmp(Bitmap32(30, 30, 0xFF0000FFu), dir / "new.bmp");
  const std::string pictures = Quote(dir / "old.bmp") + " " + Quote(dir / "new.bmp");
  const ToolRun run = RunKvtool("transitions sheet " + pictures + " -o " + Quote(dir / "sheet.png"), dir.path());
  ASSERT_EQ(run.code, 0) << run.err;
  const Bitmap32 sheet = LoadPicture(dir / "sheet.png");
  EXPECT_LE(sheet.Width(), 8000);
  EXPECT_LE(sheet.Height(), 8000);
  // Neither side may reach twice the other, so the grid stays near square.
  EXPECT_LT(sheet.Height(), 2 * sheet.Width());
  EXPECT_LT(sheet.Width(), 2 * sheet.Height());

  // A 1024 x 768 cell size with three progress values must be refused for passing 8000 a side,
  // with no file written.
  const ToolRun huge = RunKvtool("transitions sheet " + pictures + " --size 1024x768 --progress 0,50,100 -o " +
                                     Quote(dir / "huge.png"),
                                 dir.path());
  EXPECT_EQ(huge.code, 1);
  EXPECT_NE(huge.err.find("more than 8000 a side"), std::string::npos) << huge.err;
  EXPECT_FALSE(Exists(dir / "huge.png"));
}

}  // namespace
}  // namespace kv::testing
