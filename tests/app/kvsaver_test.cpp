// Runs the real kvsaver and kvtool binaries on packed fixtures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "package/pack_reader.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::Exists;
using testing::Listing;
using testing::TempDir;

// Built binaries are looked up under KV_BUILD_DIR, or the current folder when it is unset.
std::string BuildDir() {
  const char* dir = std::getenv("KV_BUILD_DIR");
  return dir ? dir : ".";
}

class KvsaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Run passes run as XDG_RUNTIME_DIR and tmp as TMPDIR, so each test sees only its own folders;
    // run gets mode 0700.
    std::filesystem::create_directory(dir_ / "run");
    ::chmod((dir_ / "run").c_str(), 0700);
    std::filesystem::create_directory(dir_ / "tmp");
    const auto runtime = testing::ReadFile(BuildDir() + "/app/kvsaver");
    ASSERT_TRUE(runtime) << "kvsaver not built";
    // The saver is the built runtime with a payload appended: a file list naming Sea.KVP, a
    // PreviewFile entry, and the two packed files.
    testing::WriteFile(saver_,
                       *runtime + testing::Payload({"[FileList]\r\nSea.KVP=1\r\n",
                                                    "[Advance]\r\nPreviewFile=pics\\prev.jpg\r\n", ""},
                                                   {"scenes\\Sea.KVP", "prev.jpg"}, {"scene", "pic"}));
    ::chmod(saver_.c_str(), 0755);
  }
  // Exit code of the program with a private temporary directory; at most 20 s.
  int Run(const std::string& program, const std::string& args, bool runtime_dir = true) {
    // DISPLAY is always removed so no window can open. With runtime_dir false, XDG_RUNTIME_DIR is
    // removed as well, leaving only tmp.
    const std::string env = std::string("env -u DISPLAY ") + (runtime_dir ? "" : "-u XDG_RUNTIME_DIR ") +
                            "TMPDIR='" + dir_ / "tmp" + "' " +
                            (runtime_dir ? "XDG_RUNTIME_DIR='" + dir_ / "run" + "' " : "");
    // timeout ends a hung run after 20 s, and stderr is discarded. WEXITSTATUS yields the
    // program's exit code, or timeout's own code if it had to stop it.
    const int status = std::system((env + "timeout 20 '" + program + "' " + args + " 2>/dev/null").c_str());
    return WEXITSTATUS(status);
  }
  TempDir dir_;
  // The saver's file name gives the workspace its name; this one unpacks into run/Sea, as the
  // preview test checks.
  std::string saver_ = dir_ / "Sea.Scenes.scr";
};

TEST_F(KvsaverTest, RuntimeImageHoldsNoMarker) {
  // Only the copy that carries a payload has a pack start; the bare runtime must not contain the
  // marker itself.
  EXPECT_FALSE(FindPackStart(BuildDir() + "/app/kvsaver").found);
  EXPECT_TRUE(FindPackStart(saver_).found);
}

TEST_F(KvsaverTest, ShowAndConfigurationUnpackAndRemoveTheWorkspace) {
  // Without a display the show and the configuration window report that
  // and end with 1.
  for (const char* args : {"/S", "-s", "S", "/C", "/c:4711", "c", ""}) {
    // Every spelling of show and configuration, no arguments included, ends with 1 and leaves run
    // empty, so the workspace is removed on exit.
    EXPECT_EQ(Run(saver_, args), 1) << args;
    EXPECT_TRUE(Listing(dir_ / "run").empty()) << args;
  }
}

TEST_F(KvsaverTest, PasswordAndUnknownArgumentsCreateNoWorkspace) {
  // Unknown arguments print a short usage and end with 2.
  const std::pair<const char*, int> cases[] = {
      {"/A 1234", 0}, {"SHOW", 2}, {"/x", 2}, {"--instal", 2}, {"--foo", 2}, {"/S extra", 2}, {"/C -window-id 5", 2},
      {"--install --now", 2}, {"-visual", 2}};
  for (const auto& [args, code] : cases) {
    // XDG_RUNTIME_DIR is unset for these runs, and tmp must stay empty, so none of these arguments
    // writes a workspace; /A ends with 0.
    EXPECT_EQ(Run(saver_, args, false), code) << args;
    EXPECT_TRUE(Listing(dir_ / "tmp").empty()) << args;
  }
}

TEST_F(KvsaverTest, PreviewWithoutAWindowEndsAndLeavesTheWorkspace) {
  // Without a display nothing is drawn, and the exit code says so.
  EXPECT_EQ(Run(saver_, "/p 0x7ffffff0"), 1);
  // Unlike show and configuration, the preview leaves its unpacked workspace in place.
  EXPECT_EQ(Listing(dir_ / "run"), std::vector<std::string>{"Sea"});
  EXPECT_TRUE(Exists(dir_ / "run/Sea/Sea.KVP"));
  EXPECT_TRUE(Exists(dir_ / "run/Sea/prev.jpg"));
}

TEST_F(KvsaverTest, AFormFileThatCannotBeLoadedIsReportedAndTheRunGoesOn) {
  const std::string saver = dir_ / "Broken.scr";
  // The form data announces two action lines that never follow, so reading the form definition
  // ends early.
  testing::WriteFile(
      saver, *testing::ReadFile(BuildDir() + "/app/kvsaver") +
                 testing::Payload({"", "[Advance]\r\nPreviewFile=prev.jpg\r\n", ""}, {"prev.jpg"}, {"pic"},
                                  "1\r\n1\r\nobject MainWindow: TForm\r\n2\r\n"));
  ::chmod(saver.c_str(), 0755);
  const std::string err = dir_ / "err.txt";
  // The command is built here instead of through Run so stderr goes to err.txt for the check
  // below.
  const std::string command = "env -u DISPLAY TMPDIR='" + dir_ / "tmp" + "' XDG_RUNTIME_DIR='" +
                              dir_ / "run" + "' timeout 20 '" + saver + "' /p 0x7ffffff0 2>'" + err + "'";
  std::system(command.c_str());
  EXPECT_NE(testing::ReadFile(err).value_or("").find("The form definition file ends early"),
            std::string::npos)
      << testing::ReadFile(err).value_or("");
  // The preview went on to wait for its window, with the workspace unpacked.
  EXPECT_TRUE(Exists(dir_ / "run/Broken/prev.jpg"));
}

TEST_F(KvsaverTest, NoPayloadOrARefusedWorkspaceWritesNothing) {
  // The bare runtime has no payload: it must end with 1 and unpack nothing.
  EXPECT_EQ(Run(BuildDir() + "/app/kvsaver", "/S"), 1);
  EXPECT_TRUE(Listing(dir_ / "run").empty());
  std::filesystem::create_directory(dir_ / "target");
  // run/Sea becomes a symlink to target, and the saver must end with 1 without writing anything
  // through it.
  std::filesystem::create_directory_symlink(dir_ / "target", dir_ / "run/Sea");
  EXPECT_EQ(Run(saver_, "/S"), 1);
  EXPECT_TRUE(Listing(dir_ / "target").empty());
}

TEST_F(KvsaverTest, KvtoolPacksAndReportsTheProject) {
  const std::string project = dir_ / "project";
  std::filesystem::create_directory(project);
  // Sound=0 in [Default] is expected to appear as "Music": false, and UIFile as uiFile; the
  // project holds no x.wui file.
  testing::WriteFile(project + "/project.ini",
                     "[FileList]\nb.KVP=1\na.KVP=0\nc.jpg=x\n[Default]\nSound=0\n[UI]\nUIFile=x.wui\n");
  for (const char* name : {"a.KVP", "b.KVP", "c.jpg"}) testing::WriteFile(project + "/" + name, name);
  testing::WriteFile(dir_ / "Packed.ini", "[Setting]\nImageMode=3\nIndex=2\n");
  const std::string kvtool = BuildDir() + "/tools/kvtool/kvtool";
  ASSERT_EQ(Run(kvtool, "pack '" + project + "' -o '" + dir_ / "Packed.scr" + "' >/dev/null"), 0);
  ASSERT_EQ(Run(kvtool, "info '" + dir_ / "Packed.scr" + "' --show > '" + dir_ / "info.json" + "'"), 0);
  const std::string info = testing::ReadFile(dir_ / "info.json").value_or("");
  EXPECT_NE(info.find("\"Music\": false"), std::string::npos) << info;
  EXPECT_NE(info.find("\"playlist\": [\n    \"c.jpg\"\n  ]"), std::string::npos) << info;
  EXPECT_NE(info.find("\"uiFile\": \"x.wui\""), std::string::npos) << info;
  ASSERT_EQ(Run(kvtool, "unpack '" + dir_ / "Packed.scr" + "' '" + dir_ / "out" + "' >/dev/null"), 0);
  EXPECT_EQ(testing::ReadFile(dir_ / "out/b.KVP"), "b.KVP");
  // With no form file in the project, KVGUI.wui is expected to hold only a zero form count.
  EXPECT_EQ(testing::ReadFile(dir_ / "out/KVGUI.wui"), "0\r\n");
  // A scene file is not a packed screensaver, so info on it ends with 1.
  EXPECT_EQ(Run(kvtool, "info '" + project + "/a.KVP'"), 1);
}

TEST_F(KvsaverTest, KvtoolDemoCarriesADesignedWindowForEveryAction) {
  const std::string kvtool = BuildDir() + "/tools/kvtool/kvtool";
  ASSERT_EQ(Run(kvtool, "demo -o '" + dir_ / "Demo.scr" + "' --runtime '" + BuildDir() + "/app/kvsaver' >/dev/null"),
            0);
  ASSERT_EQ(Run(kvtool, "forms info '" + dir_ / "Demo.scr" + "' > '" + dir_ / "forms.json" + "'"), 0);
  const std::string forms = testing::ReadFile(dir_ / "forms.json").value_or("");
  // The demo must carry action kinds 0 to 6 and 9, and a form named About.
  for (const char* kind : {"\"kind\": 0", "\"kind\": 1", "\"kind\": 2", "\"kind\": 3", "\"kind\": 4",
                           "\"kind\": 5", "\"kind\": 6", "\"kind\": 9", "\"name\": \"About\""})
    EXPECT_NE(forms.find(kind), std::string::npos) << kind;
  ASSERT_EQ(Run(kvtool, "forms info '" + dir_ / "Demo.scr" + "' --form MainWindow > '" + dir_ / "main.json" + "'"),
            0);
  const std::string main = testing::ReadFile(dir_ / "main.json").value_or("");
  // MainWindow must use each listed class: thumbnail, preview, button, page control, tab sheet and
  // label.
  for (const char* cls : {"TKVThumbnail2", "TKVPreview", "TMyButton", "TPageControl", "TTabSheet", "TLabel"})
    EXPECT_NE(main.find(std::string("\"class\": \"") + cls + "\""), std::string::npos) << cls;
}

TEST_F(KvsaverTest, KvtoolRejectsBadOptionValuesWithTheReason) {
  const std::string kvtool = BuildDir() + "/tools/kvtool/kvtool";
  const std::pair<std::string, std::string> cases[] = {
      {"render transition a.png b.png --effect 170 --progress 5 -o x.png",
       "--effect must be a whole number from 1 to 169, not '170'"},
      {"render transition a.png b.png --effect 3 --progress ' 5' -o x.png",
       "--progress must be a whole number from 0 to 100, not ' 5'"},
      {"render transition a.png b.png --seed -1",
       "--seed must be a whole number from 0 to 4294967295, not '-1'"},
      {"render scene s.KVP -o d --frames 12x", "--frames must be a whole number from 0 to 9999, not '12x'"},
      {"render scene s.KVP -o", "-o needs a value"},
      {"transitions sheet a.png b.png --bogus", "unknown option --bogus"},
  };
  for (const auto& [args, reason] : cases) {
    const std::string err = dir_ / "err.txt";
    // kvtool runs directly so its stderr can be searched; each bad value must end with 1 and a
    // reason quoting the value as given, spaces included.
    const int status = std::system(("'" + kvtool + "' " + args + " 2>'" + err + "' >/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1) << args;
    EXPECT_NE(testing::ReadFile(err).value_or("").find(reason), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace kv
