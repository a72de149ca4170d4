// What a hostile payload, a careless host or a hostile neighbour does to a
// running screensaver: signals while a box is open, input while another
// client has the focus, file-list entries that leave the workspace or name
// FIFOs, pictures that lie about their size, FIFOs and planted links beside
// the screensaver, a temporary folder name taken by another user.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "image/bmp_codec.h"
#include "tests/e2e/config_fixture.h"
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

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sends SIGTERM; true when the process ended within 5 seconds.
bool EndsOnSigterm(ShowFixture& fixture, pid_t pid) {
  ::kill(pid, SIGTERM);
  return fixture.WaitExit(pid, 5000) != -1;
}

// Answers every message box (blank title) that shows within `ms` of the last.
int AnswerBoxes(int ms) {
  int answered = 0;
  while (FindWindow(" ", ms) && answered < 8) {
    PressKey("Return");
    WindowGone(" ", 3000);
    ++answered;
  }
  return answered;
}

// A FIFO at the preferences file blocks neither the configuration window nor
// the show: each names it and ends on SIGTERM; the FIFO stays.
TEST(Hardening, AFifoAtThePreferencesFileBlocksNoMode) {
  ShowFixture fixture(ShowFixture::Content::kConfiguration);
  const std::string prefs = fixture.Folder() + "/E2E.ini";
  ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0);
  for (const char* mode : {"/C", "/S"}) {
    SCOPED_TRACE(mode);
    const size_t before = fixture.Stderr().size();
    const pid_t pid = fixture.Start({mode});
    ASSERT_TRUE(WaitFor(15000, [&] {
      return fixture.Stderr().find("E2E.ini is a FIFO (named pipe), not a regular file.", before) != std::string::npos;
    })) << fixture.Stderr();
    SleepMs(500);
    EXPECT_TRUE(EndsOnSigterm(fixture, pid)) << "still running 5 s after SIGTERM";
    EXPECT_TRUE(fs::is_fifo(prefs));
    EXPECT_FALSE(fs::exists(fixture.Workspace()));
  }
}

// With the screensaver in a shared folder (sticky, everybody may write), a
// neighbour's link E2E.ini -> the user's private file is not read, and
// closing the window does not write through it: the reasons are shown, the
// private file stays as it was and no copy of it appears.
TEST(Hardening, APreferencesLinkPlantedByAnotherUserIsNeitherReadNorWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's link needs root";
  ShowFixture fixture(ShowFixture::Content::kConfiguration);
  const std::string home = fixture.Folder() + "/home";
  fs::create_directory(home);
  const std::string secret = home + "/private.txt";
  const std::string secret_text = "[Setting]\r\nIndex=2\r\npassword=hunter2\r\n";
  { std::ofstream(secret, std::ios::binary) << secret_text; }
  ::chmod(secret.c_str(), 0600);
  ASSERT_EQ(::chmod(fixture.Folder().c_str(), 01777), 0);
  const std::string link = fixture.Folder() + "/E2E.ini";
  fs::create_symlink(secret, link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);

  const pid_t pid = fixture.Start({"/C"});
  ASSERT_TRUE(FindWindow(" ", 15000)) << "the planted link was not named\n" << fixture.Stderr();
  EXPECT_NE(fixture.Stderr().find("E2E.ini is a link made by another user; it is not followed."), std::string::npos)
      << fixture.Stderr();
  AnswerBoxes(1000);
  const auto main = FindWindow(kMainCaption, 15000);
  ASSERT_TRUE(main);
  SleepMs(300);
  ClickIn(*main, kClose.x, kClose.y);
  EXPECT_GE(AnswerBoxes(3000), 1);
  EXPECT_EQ(fixture.WaitExit(pid, 10000), 0) << fixture.Stderr();
  EXPECT_NE(fixture.Stderr().find("Unable to write to"), std::string::npos) << fixture.Stderr();
  EXPECT_EQ(ReadAll(secret), secret_text);
  EXPECT_TRUE(fs::is_symlink(link));
  for (const auto& entry : fs::directory_iterator(fixture.Folder()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".E2E.ini")) << entry.path();
}

// "Set as a Wallpaper" with a FIFO at E2E.scr.bmp names it instead of
// hanging, and SIGTERM still ends the window.
TEST(Hardening, AFifoAtTheWallpaperBitmapIsNamedAndSigtermEndsTheWindow) {
  ShowFixture fixture(ShowFixture::Content::kConfiguration);
  const std::string bitmap = fixture.Screensaver() + ".bmp";
  ASSERT_EQ(::mkfifo(bitmap.c_str(), 0600), 0);
  const pid_t pid = fixture.Start({"/C"}, {"XDG_CURRENT_DESKTOP=", "DESKTOP_SESSION="});
  const auto main = FindWindow(kMainCaption, 15000);
  ASSERT_TRUE(main);
  SleepMs(300);
  ClickIn(*main, kWallpaper.x, kWallpaper.y);
  ASSERT_TRUE(FindWindow("Confirm", 5000));
  PressKey("Return");
  EXPECT_TRUE(WaitFor(5000, [&] {
    return fixture.Stderr().find("E2E.scr.bmp is a FIFO (named pipe), not a regular file.") != std::string::npos;
  })) << fixture.Stderr();
  EXPECT_TRUE(EndsOnSigterm(fixture, pid)) << "still running 5 s after SIGTERM";
  EXPECT_TRUE(fs::is_fifo(bitmap));
}

// Without $XDG_RUNTIME_DIR, another user who made "kvsaver-<uid>" in the
// temporary folder first does not keep the show from starting; that folder
// is left alone and the show's own workspace is gone after it.
TEST(Hardening, ATemporaryFolderNameTakenByAnotherUserDoesNotStopTheShow) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's folder needs root";
  ShowFixture fixture;
  const std::string tmp = fixture.Folder() + "/tmp";
  fs::create_directory(tmp);
  ASSERT_EQ(::chmod(tmp.c_str(), 01777), 0);
  const std::string taken = tmp + "/kvsaver-" + std::to_string(::geteuid());
  fs::create_directory(taken);
  ASSERT_EQ(::chown(taken.c_str(), 4242, 4242), 0);
  const pid_t pid = fixture.Start({"/S"}, {"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp});
  ASSERT_TRUE(WaitFor(15000, [] { return Near(Pixel(320, 130), kBlockColors[0]); })) << fixture.Stderr();
  SleepMs(500);
  ASSERT_TRUE(Xdotool("key a"));
  EXPECT_EQ(fixture.WaitExit(pid, 5000), 0) << fixture.Stderr();
  EXPECT_TRUE(fs::is_empty(taken));
  for (const auto& entry : fs::directory_iterator(tmp)) {
    if (entry.path() == taken) continue;
    EXPECT_TRUE(fs::is_empty(entry.path())) << entry.path();
  }
}

}  // namespace
}  // namespace kv::e2e
