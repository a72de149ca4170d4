// Slides that cannot be loaded: the show goes on while any slide can be
// shown, names each failing slide once on stderr, says once why none can, and never reads a file-list entry from
// outside the workspace or waits on a file that is not a regular one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "image/bmp_codec.h"
#include "saver/run_show.h"
#include "tests/saver/show_fixture.h"

namespace kv::test {
namespace {

using UnshowableSlidesTest = ShowTest;

// A bitmap header that claims far more rows than the file holds.
void WriteLyingBmp(const std::string& path) {
  std::vector<uint8_t> file = EncodeBmp(Bitmap32(4, 2, 0xFF808080u));
  const uint32_t rows = 16'500'000;
  for (int i = 0; i < 4; ++i) file[22 + i] = static_cast<uint8_t>(rows >> (8 * i));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

TEST_F(UnshowableSlidesTest, EveryFailingSlideEndsTheShowWithOneMessage) {
  struct Case {
    const char* name;
    int32_t imageMode;
    bool autoAdvance;
  };
  for (const Case& c :
       {Case{"list order", 1, true}, Case{"random order", 0, true}, Case{"no advance", 1, false}}) {
    SCOPED_TRACE(c.name);
    project = TKVCProject();
    SetUp();
    MessageRecorder messages;
    AddUnreadable("first.bmp");
    AddUnreadable("missing.kvp", false);
    AddUnreadable("broken.kvp");
    WriteLyingBmp(AddUnreadable("lying.bmp", false));
    project.Setting.ShowImageMode = c.imageMode;
    project.Setting.Random = c.autoAdvance;
    TKVfmScrSvr& w = Show();
    for (int32_t pass = 0; pass < 40 && !w.CloseRequested(); ++pass) Passes(1);
    EXPECT_TRUE(w.CloseRequested());
    EXPECT_TRUE(w.NothingCouldBeShown());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("error: None of the pictures can be shown.\r\nfirst.bmp: ", 0), 0u)
        << messages.texts[0];
    EXPECT_NE(messages.texts[0].find("not a bitmap file"), std::string::npos) << messages.texts[0];
    Passes(5);
    EXPECT_EQ(messages.texts.size(), 1u);
    window.reset();
  }
}

TEST_F(UnshowableSlidesTest, OneShowableSlideKeepsTheShowGoing) {
  MessageRecorder messages;
  AddUnreadable("broken.bmp");
  AddUnreadable("missing.kvp", false);
  AddPicture("good.bmp");
  project.Setting.ShowImageMode = 1;
  project.Setting.Duration = 0;
  testing::internal::CaptureStderr();
  TKVfmScrSvr& w = Show();
  Passes(12);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  for (const char* name : {"broken.bmp", "missing.kvp"}) {
    const std::string line = std::string("kvsaver: slide ") + name + " cannot be shown: ";
    const size_t at = stderrText.find(line);
    EXPECT_NE(at, std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find(line, at + 1), std::string::npos) << "named more than once:\n" << stderrText;
  }
  EXPECT_EQ(Name(w.CurrentFile()), "good.bmp");
  EXPECT_FALSE(w.CloseRequested());
  EXPECT_FALSE(w.NothingCouldBeShown());
  EXPECT_TRUE(messages.texts.empty());
}

// RunShow takes the entries as names of workspace files: a picture outside
// the workspace is not reached through "../" or an absolute path, and a FIFO
// named by the list is refused at once instead of blocking the open.
TEST_F(UnshowableSlidesTest, EntriesStayInsideTheWorkspaceAndFifosDoNotBlock) {
  const std::filesystem::path workspace = folder_ / "ws";
  std::filesystem::create_directory(workspace);
  backend.files.workspace = workspace.string() + "/";
  const std::string outside = AddPicture("outside.bmp");
  project.FileList.Names = {"../outside.bmp", outside, "pipe.bmp", "../ws/pipe.jpg"};
  ASSERT_EQ(::mkfifo((workspace / "pipe.bmp").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((workspace / "pipe.jpg").c_str(), 0600), 0);
  project.FileList.Flags.assign(4, "TRUE");
  project.Setting.ShowImageMode = 1;
  MessageRecorder messages;
  int32_t passes = 0;
  backend.pump.on_process = [&passes](ShowInput&) { ++passes; };
  EXPECT_FALSE(RunShow(project, backend, (folder_ / "Show.scr").string()));
  EXPECT_EQ(project.FileList.Names,
            (std::vector<std::string>{
                backend.files.workspace + "outside.bmp", backend.files.workspace + "outside.bmp",
                backend.files.workspace + "pipe.bmp", backend.files.workspace + "pipe.jpg"}));
  EXPECT_TRUE(backend.screen.presents.empty()) << "a picture from outside the workspace was shown";
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("outside.bmp"), std::string::npos) << messages.texts[0];

  // The same list with the picture in the workspace shows it.
  std::filesystem::copy_file(outside, workspace / "outside.bmp");
  messages.texts.clear();
  backend.pump.on_process = [](ShowInput& in) { in.HostClose(); };
  EXPECT_TRUE(RunShow(project, backend, (folder_ / "Show.scr").string()));
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
}  // namespace kv::test
