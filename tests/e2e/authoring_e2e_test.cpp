// The worked example of docs/AUTHORING.md, built from the page and opened:
// every button of its window runs its action.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "image/bmp_codec.h"
#include "tests/e2e/config_fixture.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/tools/authoring_page.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary. A file that cannot be opened gives an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs kvtool from KV_BUILD_DIR, or from the current directory when that is unset, through the
// shell with standard output discarded. The result is std::system's status, which is 0 on success.
int Kvtool(const std::string& args) {
  const char* build = std::getenv("KV_BUILD_DIR");
  return std::system((std::string(build ? build : ".") + "/tools/kvtool/kvtool " + args + " > /dev/null").c_str());
}

// The buttons' centres, from the page's form text.
constexpr Spot kVisitUs = {76, 230};
// This is 134 pixels right of "Visit us", on the same row.
constexpr Spot kSettingsButton = {210, 230};
constexpr Spot kCloseButton = {344, 230};

TEST(AuthoringExample, EveryButtonOfTheWorkedExampleRunsItsAction) {
  // The fixture starts with an empty file list, and the test fills the screensaver from the page
  // instead.
  ShowFixture fixture("[FileList]\r\n", {});
  const std::string dir = fixture.Folder() + "/example";
  fs::create_directories(dir + "/MyProject");
  const std::string page = Read(std::string(KV_SOURCE_DIR) + "/docs/AUTHORING.md");
  // The page must yield exactly three files, which are written byte for byte next to the pictures.
  const auto files = kv::testing::ExampleFiles(page);
  ASSERT_EQ(files.size(), 3u);
  for (const auto& [name, content] : files) std::ofstream(dir + "/" + name, std::ios::binary) << content;
  // The pictures the page makes with ImageMagick, and a sound.
  SaveBmp(Bitmap32(320, 240, 0xFF203060u), dir + "/background.bmp");
  // The mask is black except for its bottom 80 rows, 160 to 239, which are blue.
  Bitmap32 mask(320, 240, 0xFF000000u);
  for (int32_t y = 160; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) mask.SetPixel(x, y, 0xFF0000FFu);
  SaveBmp(mask, dir + "/mask.bmp");
  SaveBmp(Bitmap32(320, 240, 0xFFC0C0C0u), dir + "/MyProject/Lighthouse.bmp");
  // The sound file holds only the four RIFF bytes.
  std::ofstream(dir + "/MyProject/gulls.wav") << "RIFF";
  // The scene is built into MyProject first, so the pack that follows bundles it with the picture
  // and sound into the screensaver.
  ASSERT_EQ(Kvtool("scene build '" + dir + "/Harbour.ini' -o '" + dir + "/MyProject/Harbour.KVP'"), 0);
  ASSERT_EQ(Kvtool("pack '" + dir + "/MyProject' -o '" + fixture.Screensaver() + "'"), 0);

  // "Open URL" goes to the desktop's opener; this one writes it down.
  const std::string bin = fixture.Folder() + "/bin";
  fs::create_directory(bin);
  const std::string log = fixture.Folder() + "/opened.log";
  // This xdg-open comes first in PATH and appends each address it gets to the log.
  std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$@\" >> '" << log << "'\n";
  ::chmod((bin + "/xdg-open").c_str(), 0755);
  const pid_t pid = fixture.Start({"/C"}, {"PATH=" + bin + ":" + std::getenv("PATH")});
  const auto window = FindWindow("Harbour Dusk", 15000);
  // With a zero wait, WaitExit reports the runtime state without blocking.
  ASSERT_TRUE(window) << "no window (runtime state " << fixture.WaitExit(pid, 0) << ")";
  SleepMs(300);

  ClickIn(*window, kVisitUs.x, kVisitUs.y);
  ASSERT_TRUE(WaitFor(10000, [&] { return fs::exists(log); })) << "\"Visit us\" opened nothing";
  // The pause lets the script finish writing the line before the log is read.
  SleepMs(200);
  EXPECT_EQ(Read(log), "https://example.org/harbour\n");

  ClickIn(*window, kSettingsButton.x, kSettingsButton.y);
  const auto settings = FindWindow("Settings", 10000);
  ASSERT_TRUE(settings) << "\"Settings\" opened no settings dialog";
  SleepMs(300);
  // Escape dismisses the settings dialog without saving.
  PressKey("Escape");
  ASSERT_TRUE(WindowGone("Settings", 5000));

  ClickIn(*window, kCloseButton.x, kCloseButton.y);
  // The process must exit with status 0 within 10 seconds.
  EXPECT_EQ(fixture.WaitExit(pid, 10000), 0) << "\"Close\" did not close the window";
}

}  // namespace
}  // namespace kv::e2e
