// kvtool pack --pictures: a screensaver from a folder of pictures alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "package/payload.h"
#include "tests/tools/tool_runner.h"

namespace kv::testing {
namespace {

namespace fs = std::filesystem;

// True when part occurs anywhere in text; an empty part always matches.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PackPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(photos_);
    const std::string pictures = std::string(KV_SOURCE_DIR) + "/tests/photo_import/pictures/";
    // UTF-8 names, one of them with letters Windows-1252 does not have.
    const std::pair<const char*, const char*> files[] = {
        {"plain.jpg", "Z\xC3\xBCrich.jpg"},  {"orientation6.jpg", "DSC_0006.jpg"},
        {"cmyk.jpg", "print.jpg"},           {"palette_alpha.png", "logo.png"},
        {"photo.heic", "phone.heic"},        {"lossless.webp", "web.webp"},
        {"titled_exif.jpg", "harbour.jpg"},  {"plain.jpg", "\xC5\x81\xC3\xB3" "d\xC5\xBA.jpg"},
        {"notes.txt", "notes.txt"},
    };
    // Each pair is a file under tests/photo_import/pictures and the name it gets in Photos.
    // plain.jpg is copied twice, and notes.txt is the one non-picture.
    for (const auto& [from, to] : files) fs::copy_file(pictures + from, photos_ + "/" + to);
  }
  // extra is appended unquoted, so callers write it as shell text and quote names with blanks
  // themselves, as the --name test does.
  ToolRun Pack(const std::string& extra) {
    return RunKvtool("pack --pictures " + Quote(photos_) + " -o " + Quote(dir_ / "Photos.scr") + " " + extra,
                     dir_.path());
  }
  // Clears unpacked/ first so files from an earlier extraction cannot pass for this one's.
  UnpackedPayload Unpack() {
    const std::string folder = dir_ / "unpacked/";
    fs::remove_all(folder);
    fs::create_directory(folder);
    return ExtractPayload(dir_ / "Photos.scr", folder);
  }

  TempDir dir_;
  // Built from dir_, which is initialised first only because it is declared first.
  std::string photos_ = dir_ / "Photos";
};

TEST_F(PackPicturesTest, MakesAScreensaverOfEveryPictureInOneCommand) {
  const ToolRun run = Pack("--name 'Z\xC3\xBCrich Lakes' --monitors 2");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "'" + photos_ + "/notes.txt' is not taken: not a picture file of a known format"))
      << run.err;
  EXPECT_TRUE(Has(run.err, "'\xC5\x81\xC3\xB3" "d\xC5\xBA.jpg' is named 'L\xC3\xB3" "dz.KVP'")) << run.err;
  // Nine files go in: eight pictures are taken and notes.txt is the one left out.
  EXPECT_TRUE(Has(run.err, "kvtool pack: 8 pictures taken (5 converted, 1 turned upright, 0 reduced), 1 left out"))
      << run.err;

  const UnpackedPayload payload = Unpack();
  // Eight .KVP slides plus Preview.jpg come out in byte order, so uppercase names precede
  // lowercase ones. Names are now Windows-1252, where ü and ó are single bytes.
  EXPECT_EQ(payload.media_lines,
            (std::vector<std::string>{"DSC_0006.KVP", "L\xF3" "dz.KVP", "Preview.jpg", "Z\xFCrich.KVP", "harbour.KVP",
                                      "logo.KVP", "phone.KVP", "print.KVP", "web.KVP"}));
  const std::string settings = ReadFile(dir_ / "unpacked/KVC.res").value_or("");
  for (const char* line : {"ProductName=Z\xFCrich Lakes", "DirectX=0", "Stretch=1", "Proportional=1",
                           "ShowImageMode=2", "Monitors=2", "PreviewFile=Preview.jpg", "print.KVP=1"}) {
    EXPECT_TRUE(Has(settings, line)) << line;
  }
  EXPECT_FALSE(Has(settings, "Preview.jpg=1")) << "the preview picture is not a slide";

  // The stock window is there and reads without an error.
  const ToolRun info = RunKvtool("forms info " + Quote(dir_ / "Photos.scr") + " --form MainWindow", dir_.path());
  EXPECT_EQ(info.code, 0) << info.err;
  EXPECT_TRUE(Has(info.out, "\"class\": \"TKVThumbnail2\"")) << info.out.substr(0, 400);
}

TEST_F(PackPicturesTest, TheAuthorsProjectFileAndTheOptionsDecideOverTheDefaults) {
  // The project file sets Duration 20 and TransitionTime 900. --duration 7 overrides the first,
  // the second comes through, and ProductName falls back to the folder name.
  WriteFile(photos_ + "/project.ini", "[General]\nPublisher=Ann\n[Default]\nDuration=20\nTransitionTime=900\n");
  ASSERT_EQ(Pack("--duration 7").code, 0);
  Unpack();
  const std::string settings = ReadFile(dir_ / "unpacked/KVC.res").value_or("");
  for (const char* line : {"Publisher=Ann", "Duration=7", "TransitionTime=900", "ProductName=Photos"}) {
    EXPECT_TRUE(Has(settings, line)) << line << "\n" << settings;
  }
}

TEST_F(PackPicturesTest, StrictRefusesAPictureThatCannotBeTakenAndOptionsAreChecked) {
  // With --strict the one non-picture fails the whole command and no screensaver is written.
  const ToolRun strict = Pack("--strict");
  EXPECT_EQ(strict.code, 1);
  EXPECT_TRUE(Has(strict.err, "notes.txt' is not taken")) << strict.err;
  EXPECT_TRUE(Has(strict.err, "--strict: 1 picture could not be taken")) << strict.err;
  EXPECT_FALSE(Exists(dir_ / "Photos.scr"));

  // Each value must be refused, and the refusal prints the usage text.
  for (const char* bad : {"--monitors 3", "--max-size 100", "--image-mode 9"}) {
    const ToolRun run = Pack(bad);
    EXPECT_EQ(run.code, 1) << bad;
    EXPECT_TRUE(Has(run.err, "Usage:")) << bad << "\n" << run.err;
  }
  const ToolRun alone = RunKvtool("pack " + Quote(photos_) + " -o " + Quote(dir_ / "x.scr") + " --name X", dir_.path());
  EXPECT_EQ(alone.code, 1);
  EXPECT_TRUE(Has(alone.err, "go with --pictures")) << alone.err;
}

TEST_F(PackPicturesTest, TakesSubFoldersInOrderWithoutHiddenFoldersLoopsOrFifos) {
  const std::string pictures = std::string(KV_SOURCE_DIR) + "/tests/photo_import/pictures/";
  fs::remove_all(photos_);
  // Rebuilds Photos as a tree. The empty string makes the top folder and comes first so every
  // sub-folder has its parent.
  for (const char* folder : {"", "/b", "/b/inner", "/a", "/.thumbnails"}) fs::create_directory(photos_ + folder);
  for (const char* to : {"/z.jpg", "/b/b1.jpg", "/b/inner/deep.jpg", "/a/a1.jpg", "/.thumbnails/hidden.jpg"}) {
    fs::copy_file(pictures + "plain.jpg", photos_ + to);
  }
  // Three folder links: one back up to Photos, a second name for a, and one to a folder outside.
  // Each must be reported.
  fs::create_directory_symlink("..", photos_ + "/b/up");       // a loop back to the top
  fs::create_directory_symlink(photos_ + "/a", photos_ + "/c");  // the same folder twice
  fs::create_directory_symlink(pictures, photos_ + "/outside");
  // A FIFO with a picture's name, which pack must report by type.
  ASSERT_EQ(::mkfifo((photos_ + "/a/pipe.jpg").c_str(), 0600), 0);

  const ToolRun run = Pack("");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "'" + photos_ + "/a/pipe.jpg' is not taken: it is a FIFO (named pipe)")) << run.err;
  EXPECT_TRUE(Has(run.err, "'" + photos_ + "/b/up' leads to a folder already taken")) << run.err;
  EXPECT_TRUE(Has(run.err, "'" + photos_ + "/c' leads to a folder already taken")) << run.err;
  EXPECT_TRUE(Has(run.err, "'" + photos_ + "/outside' is a link to a folder outside")) << run.err;
  // Only z, a1, b1 and deep count; the hidden folder, the FIFO and the three links add none.
  EXPECT_TRUE(Has(run.err, "4 pictures taken")) << run.err;
  Unpack();
  // Files before folders, each in name order.
  const std::string settings = ReadFile(dir_ / "unpacked/KVC.res").value_or("");
  const size_t z = settings.find("z.KVP=1"), a1 = settings.find("a1.KVP=1"), b1 = settings.find("b1.KVP=1"),
               deep = settings.find("deep.KVP=1");
  // Needed because with deep missing, b1 < npos would still pass, while a missing earlier name
  // already breaks the chain.
  ASSERT_NE(deep, std::string::npos) << settings;
  EXPECT_TRUE(z < a1 && a1 < b1 && b1 < deep) << settings;
  EXPECT_FALSE(Has(settings, "hidden")) << settings;

  // With --strict the FIFO is an error and nothing is written.
  fs::remove(dir_ / "Photos.scr");
  EXPECT_EQ(Pack("--strict").code, 1);
  EXPECT_FALSE(Exists(dir_ / "Photos.scr"));
}

}  // namespace
}  // namespace kv::testing
