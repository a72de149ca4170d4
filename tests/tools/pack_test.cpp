// kvtool pack on project folders with wrong, missing, hidden and unused files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "image/bmp_codec.h"
#include "package/payload.h"
#include "tests/tools/tool_runner.h"

namespace kv::testing {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A form definition file with one small configuration window.
constexpr const char* kSmallForm = "1\r\n3\r\nobject MainWindow: TForm\r\n  Caption = 'x'\r\nend\r\n1\r\n0\r\n0\r\n";

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(project_); }
  void Write(const std::string& name, const std::string& bytes) { WriteFile(project_ + "/" + name, bytes); }
  ToolRun Pack(const std::string& out, const std::string& extra = "") {
    return RunKvtool("pack " + Quote(project_) + " -o " + Quote(out) + " " + extra, dir_.path());
  }
  // The media list packed into a screensaver.
  std::vector<std::string> Media(const std::string& scr) {
    const std::string folder = dir_ / "unpacked/";
    fs::remove_all(folder);
    fs::create_directory(folder);
    return ExtractPayload(scr, folder).media_lines;
  }

  TempDir dir_;
  std::string project_ = dir_ / "project";
};

TEST_F(PackTest, RefusesEntriesTheShowCannotPlayOrFindNamingEach) {
  Write("project.ini", "[FileList]\nsun.png=1\nsea.jpeg=1\nmissing.KVP=1\nok.jpg=0\n");
  for (const char* name : {"sun.png", "sea.jpeg", "ok.jpg"}) Write(name, "picture");
  const ToolRun run = Pack(dir_ / "Out.scr");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "file list entry 'sun.png' is of a type the show cannot play")) << run.err;
  EXPECT_TRUE(Has(run.err, "file list entry 'sea.jpeg' is of a type the show cannot play")) << run.err;
  EXPECT_TRUE(Has(run.err, "file list entry 'missing.KVP' does not exist in ")) << run.err;
  EXPECT_FALSE(Has(run.err, "'ok.jpg'")) << run.err;
  EXPECT_FALSE(Exists(dir_ / "Out.scr"));
  EXPECT_EQ(Listing(dir_.path()), (std::vector<std::string>{"project", "stderr.txt", "stdout.txt"}));
}

TEST_F(PackTest, RefusesARuntimeThatIsNotOne) {
  Write("project.ini", "[FileList]\nA.JPG=1\n");
  Write("A.JPG", "picture");
  WriteFile(dir_ / "script.sh", "#!/bin/sh\n");
  const std::pair<std::string, std::string> cases[] = {
      {dir_ / "script.sh", "is not a kvsaver runtime"},
      {KvtoolPath(), "is not a kvsaver runtime"},
      {dir_ / "none", "is not a file"},
  };
  for (const auto& [runtime, reason] : cases) {
    const ToolRun run = Pack(dir_ / "Out.scr", "--runtime " + Quote(runtime));
    EXPECT_EQ(run.code, 1) << runtime;
    EXPECT_TRUE(Has(run.err, runtime + " " + reason)) << run.err;
  }
  ASSERT_EQ(Pack(dir_ / "Out.scr").code, 0);
  const ToolRun again = Pack(dir_ / "Again.scr", "--runtime " + Quote(dir_ / "Out.scr"));
  EXPECT_EQ(again.code, 1);
  EXPECT_TRUE(Has(again.err, "already carries a payload")) << again.err;
}

// The output inside the project folder, hidden files and editors' leftovers
// stay out; the second pack holds no copy of the first.
TEST_F(PackTest, LeavesOutHiddenFilesBackupsAndItsOwnOutput) {
  Write("project.ini", "[FileList]\nA.JPG=1\n");
  Write("A.JPG", "picture");
  for (const char* name : {".hidden", "A.JPG~", "#A.JPG#", "notes.bak", ".A.JPG.swp"}) Write(name, "x");
  const std::string out = project_ + "/Out.scr";
  ASSERT_EQ(Pack(out).code, 0);
  const auto first_size = fs::file_size(out);
  const ToolRun second = Pack(out);
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(fs::file_size(out), first_size);
  EXPECT_EQ(Media(out), std::vector<std::string>{"A.JPG"});
  EXPECT_FALSE(Has(second.err, "Out.scr")) << second.err;
}

TEST_F(PackTest, WarnsOnlyAboutFilesNothingUses) {
  // A scene whose sound is one of the folder's files.
  Bitmap32 background(8, 8, 0xFF336699u);
  SaveBmp(background, dir_ / "bg.bmp");
  WriteFile(dir_ / "scene.ini", "[Scene]\nBackground=bg.bmp\n[Sound1]\nFileName=C:\\sounds\\Waves.wav\n");
  ASSERT_EQ(RunKvtool("scene build " + Quote(dir_ / "scene.ini") + " -o " + Quote(project_ + "/Sea.KVP"),
                      dir_.path())
                .code,
            0);
  Write("project.ini",
        "[FileList]\nsea.kvp=1\n[Advance]\nMusicFile=one.ogg; two.ogg\nPreviewFile=pics\\prev.jpg\n");
  for (const char* name : {"waves.WAV", "one.ogg", "two.ogg", "prev.jpg", "stray.txt", "old.jpg"})
    Write(name, "x");
  Write("KVGUI.wui", kSmallForm);
  const ToolRun run = Pack(dir_ / "Out.scr");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "warning: nothing uses 'stray.txt'")) << run.err;
  EXPECT_TRUE(Has(run.err, "warning: nothing uses 'old.jpg'")) << run.err;
  for (const char* used : {"Sea.KVP", "waves.WAV", "one.ogg", "two.ogg", "prev.jpg", "KVGUI.wui"})
    EXPECT_FALSE(Has(run.err, std::string("'") + used + "'")) << used << "\n" << run.err;
  // Unused files are warned about, not dropped.
  const auto media = Media(dir_ / "Out.scr");
  EXPECT_NE(std::find(media.begin(), media.end(), "stray.txt"), media.end());
}

// A form file the screensaver could not read is refused with the line of the
// fault in the file; without one, pack warns and names --stock-window.
TEST_F(PackTest, RefusesADamagedFormFileNamingItsLine) {
  Write("project.ini", "[FileList]\nA.JPG=1\n");
  Write("A.JPG", "x");
  const struct {
    const char* name;
    std::string form;
    const char* error;
  } cases[] = {
      {"count", "one\r\n", "KVGUI.wui is damaged: Invalid form count \"one\" at line 1"},
      {"cut short", "1\r\n9\r\nobject MainWindow: TForm\r\nend\r\n", "KVGUI.wui is damaged: "},
      {"unknown class after dropped lines",
       "1\r\n7\r\nobject MainWindow: TForm\r\n  OnClick = X\r\n  Visible = True\r\n"
       "  object B: TWhatever\r\n  end\r\n  Caption = 'x'\r\nend\r\n1\r\n0\r\n0\r\n",
       "KVGUI.wui is damaged: form \"MainWindow\": "},
      {"no main window", "1\r\n2\r\nobject About: TForm\r\nend\r\n1\r\n0\r\n0\r\n",
       "KVGUI.wui has no form named \"MainWindow\""},
  };
  for (const auto& c : cases) {
    Write("KVGUI.wui", c.form);
    const ToolRun run = Pack(dir_ / "Out.scr");
    EXPECT_EQ(run.code, 1) << c.name;
    EXPECT_TRUE(Has(run.err, std::string("kvtool pack: ") + c.error)) << c.name << "\n" << run.err;
    EXPECT_FALSE(Exists(dir_ / "Out.scr")) << c.name;
  }
  {
    Write("KVGUI.wui", cases[2].form);
    const ToolRun run = Pack(dir_ / "Out.scr");
    EXPECT_TRUE(Has(run.err, "TWhatever")) << run.err;
    EXPECT_TRUE(Has(run.err, "at line 6\n")) << run.err;
  }
  fs::remove(project_ + "/KVGUI.wui");
  const ToolRun run = Pack(dir_ / "Out.scr");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "warning: there is no KVGUI.wui: the screensaver will have no configuration window "
                           "(--stock-window adds a generated one)"))
      << run.err;
}

// A link to a private file outside the folder is not packed unless the
// project uses it; the link the file list uses is packed with its target's
// bytes.
TEST_F(PackTest, TakesLinkedFilesOnlyWhenTheProjectUsesThem) {
  WriteFile(dir_ / "secret", "private key");
  WriteFile(dir_ / "shared.jpg", "picture");
  WriteFile(dir_ / "tune.ogg", "music");
  Write("project.ini", "[FileList]\nA.JPG=1\n[Advance]\nMusicFile=tune.ogg\n");
  fs::create_symlink(dir_ / "shared.jpg", project_ + "/A.JPG");
  fs::create_symlink(dir_ / "secret", project_ + "/notes.txt");
  fs::create_symlink(dir_ / "tune.ogg", project_ + "/tune.ogg");
  fs::create_symlink(dir_ / "gone", project_ + "/dangling.jpg");
  const ToolRun run = Pack(dir_ / "Out.scr");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "warning: 'notes.txt' is a link that nothing uses")) << run.err;
  EXPECT_TRUE(Has(run.err, "warning: 'dangling.jpg' is a link to nothing; it is left out")) << run.err;
  EXPECT_EQ(Media(dir_ / "Out.scr"), (std::vector<std::string>{"A.JPG", "tune.ogg"}));
  EXPECT_EQ(ReadFile(dir_ / "unpacked/A.JPG"), "picture");
  EXPECT_FALSE(Has(ReadFile(dir_ / "Out.scr").value_or(""), "private key")) << "notes.txt was packed";
}

// FIFOs and devices, in the folder or behind a link, and a FIFO at
// project.ini are refused by name at once; nothing is written.
TEST_F(PackTest, RefusesFifosAndDevicesByNameWithoutWaiting) {
  Write("project.ini", "[FileList]\nA.JPG=1\n");
  Write("A.JPG", "picture");
  ASSERT_EQ(::mkfifo((project_ + "/pipe.ogg").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", project_ + "/zero.jpg");
  const ToolRun run = Pack(dir_ / "Out.scr");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "'pipe.ogg' is a FIFO (named pipe); a project folder holds only files")) << run.err;
  EXPECT_TRUE(Has(run.err, "'zero.jpg' is a link to a device")) << run.err;
  EXPECT_FALSE(Exists(dir_ / "Out.scr"));

  fs::remove(project_ + "/pipe.ogg");
  fs::remove(project_ + "/zero.jpg");
  fs::remove(project_ + "/project.ini");
  ASSERT_EQ(::mkfifo((project_ + "/project.ini").c_str(), 0600), 0);
  const ToolRun ini = Pack(dir_ / "Out.scr");
  EXPECT_EQ(ini.code, 1);
  EXPECT_TRUE(Has(ini.err, "project.ini is a FIFO (named pipe), not a regular file.")) << ini.err;
}

// The media list is a list of lines: a name holding CR or LF would unpack
// under another name, so pack refuses it.
TEST_F(PackTest, RefusesMediaNamesHoldingLineBreaks) {
  Write("project.ini", "[FileList]\nA.JPG=1\n");
  Write("A.JPG", "picture");
  Write("two\nlines.ogg", "x");
  Write("carriage\rreturn.jpg", "x");
  const ToolRun run = Pack(dir_ / "Out.scr");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(Has(run.err, "the file name 'two\nlines.ogg' holds a line break")) << run.err;
  EXPECT_TRUE(Has(run.err, "the file name 'carriage\rreturn.jpg' holds a line break")) << run.err;
  EXPECT_FALSE(Exists(dir_ / "Out.scr"));
}

// UTF-8 project files and file names reach the payload in Windows-1252:
// texts exactly, names transliterated where the code page has no letter.
TEST_F(PackTest, WritesUtf8TextsInWindows1252) {
  Write("project.ini",
        "[FileList]\nZ\xC3\xBCrich.jpg=1\n\xC5\x81\xC3\xB3" "d\xC5\xBA.jpg=1\n"
        "[General]\nProductName=Z\xC3\xBCrich \xE2\x80\x93 Seen\n[Advance]\nPreviewFile=\xC5\x81\xC3\xB3" "d\xC5\xBA.jpg\n");
  Write("Z\xC3\xBCrich.jpg", "a");
  Write("\xC5\x81\xC3\xB3" "d\xC5\xBA.jpg", "b");
  Write("KVGUI.wui", "1\r\n3\r\nobject MainWindow: TForm\r\n  Caption = 'Gr\xC3\xBC\xC3\x9F" "e'\r\nend\r\n1\r\n0\r\n0\r\n");
  const ToolRun run = Pack(dir_ / "Out.scr");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "warning: '\xC5\x81\xC3\xB3" "d\xC5\xBA.jpg' is packed as 'L\xC3\xB3" "dz.jpg'")) << run.err;
  EXPECT_FALSE(Has(run.err, "Z\xC3\xBCrich.jpg")) << run.err;
  EXPECT_TRUE(Has(run.out, "\"Z\xC3\xBCrich.jpg\"")) << run.out;
  EXPECT_EQ(Media(dir_ / "Out.scr"), (std::vector<std::string>{"Z\xFCrich.jpg", "L\xF3" "dz.jpg"}));
  const std::string settings = ReadFile(dir_ / "unpacked/KVC.res").value_or("");
  for (const char* text : {"Z\xFCrich.jpg=1", "L\xF3" "dz.jpg=1", "ProductName=Z\xFCrich \x96 Seen",
                           "PreviewFile=L\xF3" "dz.jpg"}) {
    EXPECT_TRUE(Has(settings, text)) << text;
  }
  EXPECT_TRUE(Has(ReadFile(dir_ / "unpacked/KVGUI.wui").value_or(""), "Caption = 'Gr\xFC\xDF" "e'"));

  // A text the code page cannot hold is refused, naming the character.
  Write("project.ini", "[FileList]\nZ\xC3\xBCrich.jpg=1\n[General]\nPublisher=\xC4\x8C" "apek\n");
  const ToolRun refused = Pack(dir_ / "Refused.scr");
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(Has(refused.err, "project.ini, [General] Publisher: the character '\xC4\x8C' (U+010C) cannot be "
                               "written in Windows-1252"))
      << refused.err;
  EXPECT_FALSE(Exists(dir_ / "Refused.scr"));
}

// The output is written through a new file of its own: a FIFO or a link at
// the old fixed temporary name is neither opened nor followed.
TEST_F(PackTest, WritesThroughAFreshTemporaryFile) {
  Write("project.ini", "[FileList]\nA.JPG=1\n");
  Write("A.JPG", "picture");
  WriteFile(dir_ / "victim", "keep");
  ASSERT_EQ(::mkfifo((dir_ / "Out.scr.part~").c_str(), 0600), 0);
  fs::create_symlink(dir_ / "victim", dir_ / "Two.scr.part~");
  ASSERT_EQ(Pack(dir_ / "Out.scr").code, 0);
  ASSERT_EQ(Pack(dir_ / "Two.scr").code, 0);
  EXPECT_EQ(Media(dir_ / "Two.scr"), std::vector<std::string>{"A.JPG"});
  EXPECT_EQ(ReadFile(dir_ / "victim"), "keep");
  EXPECT_TRUE(fs::is_fifo(dir_ / "Out.scr.part~"));
  EXPECT_EQ(fs::status(dir_ / "Out.scr").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

// The runtime inside a screensaver carries no symbols or debug information,
// and the payload after it reads back byte for byte.
TEST_F(PackTest, PacksTheStrippedRuntimeAndEveryByte) {
  std::string big(3 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  Write("project.ini", "[FileList]\nBig.BMP=1\nSmall.gif=1\n");
  Write("Big.BMP", big);
  Write("Small.gif", "");
  const ToolRun run = Pack(dir_ / "Out.scr");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string scr = ReadFile(dir_ / "Out.scr").value_or("");
  const std::string runtime = scr.substr(0, scr.size() - big.size());
  EXPECT_FALSE(Has(runtime, ".debug_info"));
  EXPECT_FALSE(Has(runtime, ".symtab"));
  EXPECT_LT(scr.size(), fs::file_size(BuildDir() + "/app/kvsaver"));
  EXPECT_TRUE(Has(run.out, "\"size\": " + std::to_string(scr.size()))) << run.out;
  EXPECT_EQ(Media(dir_ / "Out.scr"), (std::vector<std::string>{"Big.BMP", "Small.gif"}));
  EXPECT_EQ(ReadFile(dir_ / "unpacked/Big.BMP"), big);
  EXPECT_EQ(ReadFile(dir_ / "unpacked/Small.gif"), "");
}

}  // namespace
}  // namespace kv::testing
