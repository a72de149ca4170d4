// The worked example of docs/AUTHORING.md, taken from the page itself,
// built into a scene and packed without a warning (tests/e2e clicks its
// buttons).
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "image/bmp_codec.h"
#include "tests/tools/authoring_page.h"
#include "tests/tools/tool_runner.h"

namespace kv::testing {
namespace {

namespace fs = std::filesystem;

// Walks the form definition file by its counts; the form names, or a
// failure when a count is wrong or lines are left over.
std::vector<std::string> FormNames(const std::string& text) {
  // Lines are consumed in order through at. The count lambda reads the next line as a non-negative
  // integer and throws at the end of input, on a non-number or on a negative.
  const std::vector<std::string> lines = SplitLines(text);
  size_t at = 0;
  const auto count = [&]() -> size_t {
    if (at >= lines.size()) throw std::runtime_error("the file ends before a count");
    const auto value = ParseInt32(lines[at++]);
    if (!value || *value < 0) throw std::runtime_error("not a count: " + lines[at - 1]);
    return static_cast<size_t>(*value);
  };
  std::vector<std::string> names;
  // Each form is three counted sections in turn: form text, action text, then a third block that
  // is skipped unread.
  for (size_t forms = count(); forms > 0; --forms) {
    const size_t n = count();
    if (n == 0 || at + n > lines.size()) throw std::runtime_error("bad form text count");
    // The name runs from the eighth character of the section's first line up to its first ':'.
    names.push_back(lines[at].substr(7, lines[at].find(':') - 7));
    if (lines[at + n - 1] != "end") throw std::runtime_error("the form text does not end at its count");
    at += n;
    const size_t m = count();
    if (m == 0 || at + m > lines.size()) throw std::runtime_error("bad action text count");
    const auto actions = ParseInt32(lines[at]);
    // The first action line gives the number of actions, and the section must hold five lines per
    // action plus that one; for example, 2 actions need m = 11.
    if (!actions || static_cast<size_t>(*actions) * 5 + 1 != m) throw std::runtime_error("actions do not fill M");
    at += m;
    at += count();
  }
  // Every line must be used, so a stray trailing line fails the walk just as a short file does.
  if (at != lines.size()) throw std::runtime_error("lines after the last definition");
  return names;
}

TEST(AuthoringExample, BuildsAndPacksAsThePageSays) {
  // KV_SOURCE_DIR makes the test read the page from the source tree, so the example tested is the
  // page's own text.
  const auto page = ReadFile(std::string(KV_SOURCE_DIR) + "/docs/AUTHORING.md");
  ASSERT_TRUE(page);
  const auto files = ExampleFiles(*page);
  ASSERT_EQ(files.size(), 3u);

  TempDir dir;
  // The directory must exist first, because the form file and others are written inside MyProject.
  fs::create_directory(dir / "MyProject");
  for (const auto& [name, content] : files) WriteFile(dir / name, content);
  // The pictures the page makes with ImageMagick, and a sound.
  Bitmap32 background(320, 240, 0xFF203060u);
  SaveBmp(background, dir / "background.bmp");
  Bitmap32 mask(320, 240, 0xFF000000u);
  // Rows 160 to 239 are painted blue, 320 x 80 = 25600 pixels, which is the count the scene info
  // check looks for below.
  for (int32_t y = 160; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) mask.SetPixel(x, y, 0xFF0000FFu);
  SaveBmp(mask, dir / "mask.bmp");
  SaveBmp(Bitmap32(320, 240, 0xFFC0C0C0u), dir / "MyProject/Lighthouse.bmp");
  WriteFile(dir / "MyProject/gulls.wav", "RIFF");

  // The form file taken from the page must parse to exactly one form, named MainWindow.
  EXPECT_EQ(FormNames(ReadFile(dir / "MyProject/KVGUI.wui").value_or("")), std::vector<std::string>{"MainWindow"});
  // The form reader takes the window and its controls.
  const ToolRun forms = RunKvtool("forms info " + Quote(dir / "MyProject/KVGUI.wui") + " --form MainWindow", dir.path());
  EXPECT_EQ(forms.code, 0) << forms.err;
  EXPECT_NE(forms.out.find("\"error\": null"), std::string::npos) << forms.out;
  EXPECT_NE(forms.out.find("\"name\": \"btClose\""), std::string::npos) << forms.out;

  const ToolRun built = RunKvtool(
      "scene build " + Quote(dir / "Harbour.ini") + " -o " + Quote(dir / "MyProject/Harbour.KVP"), dir.path());
  ASSERT_EQ(built.code, 0) << built.err;
  const ToolRun scene = RunKvtool("scene info " + Quote(dir / "MyProject/Harbour.KVP"), dir.path());
  ASSERT_EQ(scene.code, 0) << scene.err;
  EXPECT_NE(scene.out.find("\"1\": 25600"), std::string::npos) << scene.out;
  EXPECT_NE(scene.out.find("\"kind\": 1"), std::string::npos) << scene.out;
  EXPECT_NE(scene.out.find("\"fileName\": \"gulls.wav\""), std::string::npos) << scene.out;

  const ToolRun packed =
      RunKvtool("pack " + Quote(dir / "MyProject") + " -o " + Quote(dir / "Harbour Dusk.scr"), dir.path());
  ASSERT_EQ(packed.code, 0) << packed.err;
  // An empty error stream is how the test shows the pack finished without a warning.
  EXPECT_EQ(packed.err, "");
  const ToolRun info = RunKvtool("info " + Quote(dir / "Harbour Dusk.scr"), dir.path());
  ASSERT_EQ(info.code, 0) << info.err;
  for (const char* part : {"\"ProductName\": \"Harbour Dusk\"", "\"DirectXQuality\": 0", "\"ShowImageMode\": 1",
                           "\"TransitionEffects\": \"1,130\"", "\"name\": \"Lighthouse.bmp\""}) {
    EXPECT_NE(info.out.find(part), std::string::npos) << part << "\n" << info.out;
  }
}

}  // namespace
}  // namespace kv::testing
