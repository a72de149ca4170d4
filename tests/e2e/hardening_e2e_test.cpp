// What a hostile payload or a careless host does to a running screensaver:
// signals while a box is open, input while another client has the focus,
// file-list entries that leave the workspace or name FIFOs, pictures that
// lie about their size.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "image/bmp_codec.h"
#include "tests/e2e/e2e_fixture.h"

namespace kv::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings =
    "[General]\r\nProductName=E2E\r\n"
    "[Default]\r\nStretch=1\r\nSound=0\r\nRandom=1\r\nDuration=1\r\nShowImageMode=1\r\nTransition=0\r\n"
    "DirectX=0\r\n[Advance]\r\nMusicFile=\r\n";

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A 142-byte bitmap that claims 4 x 16.5 M pixels.
std::string LyingBmp() {
  std::vector<uint8_t> file = EncodeBmp(Bitmap32(4, 22, 0xFF808080u));
  file.resize(142);
  const uint32_t rows = 16'500'000;
  for (int i = 0; i < 4; ++i) file[22 + i] = static_cast<uint8_t>(rows >> (8 * i));
  return Bytes(file);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A box open in /S, before the show's window (an empty file list) or over it
// (no slide can be shown), does not keep SIGTERM from ending the process.
TEST(Hardening, SigtermWhileAMessageBoxIsOpenEndsTheShow) {
  struct Case {
    const char* name;
    std::string fileList;
    const char* box;
  };
  const Case cases[] = {
      {"empty file list", "[FileList]\r\n", "No image found in Images List."},
      {"no slide can be shown", "[FileList]\r\nbroken.bmp=1\r\n", "None of the pictures can be shown."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowFixture fixture(c.fileList + kSettings, {{"broken.bmp", "not a picture"}});
    const pid_t pid = fixture.Start({"/S"});
    ASSERT_TRUE(WaitFor(15000, [&] { return fixture.Stderr().find(c.box) != std::string::npos; }))
        << fixture.Stderr();
    SleepMs(700);  // the box is up and its loop runs
    ASSERT_EQ(fixture.WaitExit(pid, 0), -1) << "the box did not wait";
    const auto signalled = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    EXPECT_NE(fixture.WaitExit(pid, 5000), -1) << "still running 5 s after SIGTERM";
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(fixture.Workspace()));
  }
}

// /S takes the keyboard: a key ends it while another client's window has the
// focus.
TEST(Hardening, KeyEndsTheShowWhileAnotherClientHasTheFocus) {
  ShowFixture fixture;
  const pid_t pid = fixture.Start({"/S"});
  ASSERT_TRUE(WaitFor(15000, [] { return Near(Pixel(320, 130), kBlockColors[0]); }));
  SleepMs(500);
  TestWindow other(10, 10, 100, 80);
  ASSERT_TRUE(WaitFor(3000, [&] { return other.TakeFocus(); })) << "the other window cannot take the focus";
  ASSERT_TRUE(Xdotool("key a"));
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0);
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

// Entries that leave the workspace reach neither a picture nor a FIFO out
// there; with nothing showable the show says so once, naming the first
// entry's damage, and ends; the lying bitmap never gets its memory. Run in a
// host's window, where nobody can answer a box.
TEST(Hardening, EscapingEntriesAndFifosEndTheShowWithOneMessage) {
  TestWindow host(200, 150, 320, 240);
  ShowFixture probe("[FileList]\r\n" + std::string(kSettings), {});
  const std::string outside = probe.Folder() + "/outside";
  fs::create_directory(outside);
  ASSERT_EQ(::mkfifo((outside + "/fifo.jpg").c_str(), 0600), 0);
  SaveBmp(Bitmap32(64, 48, 0xFF20C040u), outside + "/real.bmp");
  ShowFixture fixture("[FileList]\r\nlying.bmp=1\r\n../../../../../../.." + outside + "/fifo.jpg=1\r\n" +
                          outside + "/real.bmp=1\r\n" + kSettings,
                      {{"lying.bmp", LyingBmp()}});
  const pid_t pid = fixture.Start({"-window-id", std::to_string(host.Id())});
  const int code = fixture.WaitExit(pid, 15000);
  EXPECT_EQ(code, 1) << fixture.Stderr();
  const std::string err = fixture.Stderr();
  EXPECT_EQ(Count(err, "None of the pictures can be shown."), 1) << err;
  EXPECT_NE(err.find("lying.bmp: Bitmap: pixel data cut short"), std::string::npos) << err;
  EXPECT_LT(fixture.PeakKilobytes(pid), 200 * 1024) << "the lying bitmap's size was allocated";
  EXPECT_FALSE(Near(Pixel(100, 100, host.Id()), 0x20C040))
      << "a picture from outside the workspace was shown";
  EXPECT_FALSE(fs::exists(fixture.Workspace()));
}

}  // namespace
}  // namespace kv::e2e
