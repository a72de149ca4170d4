// Photos of every format and orientation made into scenes: upright, in their
// colours, reduced when large, titled, and taken as they are when the show
// can play them so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "base/error.h"
#include "image/jpeg_codec.h"
#include "photo_import/import_pool.h"
#include "scene/project.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Reads the whole picture file from the pictures folder; a file that cannot be opened yields an
// empty vector, which the format test rejects with its ASSERT_FALSE.
std::vector<uint8_t> Picture(const std::string& name) {
  std::ifstream in(std::string(KV_PICTURES_DIR) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every instance in one process has the same path, built from the process id, and the destructor
// removes everything in it, so each test keeps exactly one alive at a time.
class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("kv_photo_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// The scene as the show reads it.
TProject LoadScene(const std::vector<uint8_t>& bytes, const TempFolder& folder) {
  // Each call overwrites the same scene.kvp, so the returned TProject is the only lasting result;
  // a failed load records a test failure with LastError but still returns the scene.
  const std::string path = folder / "scene.kvp";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  TProject scene;
  EXPECT_TRUE(scene.LoadFromFile(path)) << scene.LastError();
  return scene;
}

// The test pattern's quadrants: red, green, blue, white (unless a quadrant
// was transparent, which shows black).
void ExpectPattern(const Bitmap32& picture, const std::string& name, uint32_t bottom_left = 0x0000FF) {
  // Samples the centre of each quadrant of the 64 x 48 pattern, (16,12) top left through (48,36)
  // bottom right; shifts 16, 8 and 0 pick red, green and blue from 0xRRGGBB, each allowed 48 steps
  // for lossy coding and colour conversion.
  ASSERT_EQ(picture.Width(), 64) << name;
  ASSERT_EQ(picture.Height(), 48) << name;
  const struct {
    int x, y;
    uint32_t rgb;
  } samples[] = {{16, 12, 0xFF0000}, {48, 12, 0x00FF00}, {16, 36, bottom_left}, {48, 36, 0xFFFFFF}};
  for (const auto& s : samples) {
    const uint32_t p = picture.Pixel(s.x, s.y);
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(int((p >> shift) & 0xFF), int((s.rgb >> shift) & 0xFF), 48)
          << name << " at " << s.x << "," << s.y << " channel shift " << shift;
    }
  }
}

TEST(PhotoImport, EveryFormatAndOrientationComesOutUpright) {
  const struct {
    const char* file;
    PictureFormat format;
    bool converted;
    bool turned;
    // Black here only for palette_alpha.png, whose transparent quadrant shows black.
    uint32_t bottom_left = 0x0000FF;
  } cases[] = {
      {"plain.jpg", PictureFormat::Jpeg, false, false},
      {"progressive.JPEG", PictureFormat::Jpeg, false, false},
      {"cmyk.jpg", PictureFormat::Jpeg, true, false},
      {"orientation1.jpg", PictureFormat::Jpeg, false, false},
      {"orientation2.jpg", PictureFormat::Jpeg, true, true},
      {"orientation3.jpg", PictureFormat::Jpeg, true, true},
      {"orientation4.jpg", PictureFormat::Jpeg, true, true},
      {"orientation5.jpg", PictureFormat::Jpeg, true, true},
      {"orientation6.jpg", PictureFormat::Jpeg, true, true},
      {"orientation7.jpg", PictureFormat::Jpeg, true, true},
      {"orientation8.jpg", PictureFormat::Jpeg, true, true},
      {"deep16.png", PictureFormat::Png, true, false},
      {"palette_alpha.png", PictureFormat::Png, true, false, 0x000000},
      {"first.gif", PictureFormat::Gif, true, false},
      {"plain.bmp", PictureFormat::Bmp, true, false},
      {"lossless.webp", PictureFormat::WebP, true, false},
      {"plain.tiff", PictureFormat::Tiff, true, false},
      {"photo.heic", PictureFormat::Heif, true, false},
      {"photo.avif", PictureFormat::Avif, true, false},
      {"photo.jxl", PictureFormat::JpegXl, true, false},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> bytes = Picture(c.file);
    ASSERT_FALSE(bytes.empty());
    const ImportedPhoto photo = ImportPhoto(bytes, c.file, PhotoImportOptions{});
    EXPECT_EQ(photo.format, c.format);
    EXPECT_EQ(photo.converted, c.converted);
    EXPECT_EQ(photo.turned, c.turned);
    // The 64 x 48 pattern is within the default limits, so no case is reduced.
    EXPECT_FALSE(photo.reduced);
    const TProject scene = LoadScene(photo.scene, folder);
    ExpectPattern(scene.Background, c.file, c.bottom_left);
    EXPECT_EQ(scene.AreaMask.Width(), 64);
    // The preview keeps the 4:3 pattern's shape in the grid's 4:3 frame.
    EXPECT_EQ(scene.PreviewPicture.Width(), kPhotoPreviewWidth);
    EXPECT_EQ(scene.PreviewPicture.Height(), kPhotoPreviewHeight);
    if (!c.converted) {
      // The original bytes sit just before a fixed tail at the scene's end of 4 + 24 + 8*268 + 4 =
      // 2176 bytes; for a 1000-byte JPEG the slice runs from end - 3176 to end - 2176.
      const std::vector<uint8_t> stored(photo.scene.end() - static_cast<long>(bytes.size()) - 4 - 24 - 8 * 268 - 4,
                                        photo.scene.end() - 4 - 24 - 8 * 268 - 4);
      EXPECT_EQ(stored, bytes) << "a JPEG the show plays is taken byte for byte";
    }
  }
}

// Titles are kept as UTF-8, while the scene stores them in Windows-1252, so the two-byte sequence
// in the XMP case becomes the single byte 0xFC; a file name loses its extension and has
// underscores turned into spaces.
TEST(PhotoImport, TitlesComeFromTheMetadataElseTheCleanedFileName) {
  const struct {
    const char* file;
    const char* title;        // UTF-8
    const char* scene_title;  // Windows-1252
  } cases[] = {
      {"titled_exif.jpg", "Harbour at dawn", "Harbour at dawn"},
      {"titled_xmp.jpg", "Z\xC3\xBCrich & the lake", "Z\xFCrich & the lake"},
      {"DSC_0042.jpg", "DSC 0042", "DSC 0042"},  // a camera's filler does not count
      {"plain.jpg", "plain", "plain"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const ImportedPhoto photo = ImportPhoto(Picture(c.file), c.file, PhotoImportOptions{});
    EXPECT_EQ(photo.title, c.title) << c.file;
    EXPECT_EQ(LoadScene(photo.scene, folder).Title, c.scene_title) << c.file;
  }
  // A name the code page cannot hold is transliterated in the scene.
  const ImportedPhoto photo = ImportPhoto(Picture("plain.jpg"), "\xC5\x81\xC3\xB3" "d\xC5\xBA_2024.png", {});
  EXPECT_EQ(photo.title, "\xC5\x81\xC3\xB3" "d\xC5\xBA 2024");
  EXPECT_EQ(LoadScene(photo.scene, folder).Title, "L\xF3" "dz 2024");
}

// Into 40 x 40 the 64 x 48 pattern scales by 40/64 = 0.625 to 40 x 30; the turned JPEG ends the
// same, so orientation is applied before fitting, and a reduction always counts as a conversion.
TEST(PhotoImport, LargePicturesAreReducedToTheScreenTheyAimAt) {
  TempFolder folder;
  PhotoImportOptions small;
  small.maxWidth = 40;
  small.maxHeight = 40;
  // A landscape fits the width, a turned one (48 x 64 as seen) the height.
  for (const auto& [file, w, h] : {std::tuple{"plain.jpg", 40, 30}, std::tuple{"orientation6.jpg", 40, 30},
                                   std::tuple{"plain.tiff", 40, 30}}) {
    const ImportedPhoto photo = ImportPhoto(Picture(file), file, small);
    EXPECT_TRUE(photo.reduced) << file;
    EXPECT_TRUE(photo.converted) << file;
    const TProject scene = LoadScene(photo.scene, folder);
    EXPECT_EQ(scene.Background.Width(), w) << file;
    EXPECT_EQ(scene.Background.Height(), h) << file;
    // (30,22) lies in the bottom-right quadrant of the 40 x 30 result, which starts at (20,15), so
    // its green channel must stay near 255.
    EXPECT_NEAR(int((scene.Background.Pixel(30, 22) >> 8) & 0xFF), 255, 48) << file << ": white stays bottom right";
  }
  // A large JPEG is decoded at a reduced scale and still fills the target.
  Bitmap32 big(1600, 1200, 0xFF3366CCu);
  const std::vector<uint8_t> jpeg = EncodeJpeg(big, 90);
  PhotoImportOptions screen;
  screen.maxWidth = 500;
  screen.maxHeight = 500;
  const ImportedPhoto photo = ImportPhoto(jpeg, "big.jpg", screen);
  EXPECT_EQ(photo.width, 500);
  EXPECT_EQ(photo.height, 375);
  const TProject scene = LoadScene(photo.scene, folder);
  EXPECT_NEAR(int(scene.Background.Pixel(250, 187) & 0xFF), 0xCC, 6);
}

// Each error text must contain the reason; the last four inputs begin like the format their reason
// names but stop short, so that decoder's own error is expected.
TEST(PhotoImport, WhatIsNotAPictureIsRefusedWithItsReason) {
  const struct {
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {Picture("notes.txt"), "not a picture file of a known format"},
      {{}, "not a picture file of a known format"},
      {{0xFF, 0xD8, 0xFF, 0xE0, 0, 2}, "JPEG error"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, "WebP"},
      {{'I', 'I', 42, 0, 8, 0, 0, 0}, "TIFF"},
      {{0xFF, 0x0A, 0, 0}, "JPEG XL"},
  };
  for (const auto& c : cases) {
    try {
      ImportPhoto(c.bytes, "x", {});
      ADD_FAILURE() << c.reason << ": no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// Two workers import a folder; each picture is reported once with the same
// result as alone, and one that cannot be read does not stop the others.
TEST(PhotoImport, ThePoolReportsEachPictureOnce) {
  // Eight jobs, two unreadable: notes.txt is not a picture and missing.jpg, at index 7, does not
  // exist.
  TempFolder folder;
  std::vector<PhotoJob> jobs;
  for (const char* file : {"plain.jpg", "notes.txt", "orientation6.jpg", "photo.heic", "palette_alpha.png",
                           "lossless.webp", "photo.jxl", "missing.jpg"}) {
    jobs.push_back({std::string(KV_PICTURES_DIR) + "/" + file, folder / (std::string(file) + ".kvp")});
  }
  std::map<size_t, PhotoOutcome> outcomes;
  // A false emplace means an index was reported twice; the size check after the run means none was
  // skipped.
  ImportPhotos(jobs, {}, 2, [&](size_t index, const PhotoOutcome& outcome) {
    EXPECT_TRUE(outcomes.emplace(index, outcome).second) << index;
  });
  ASSERT_EQ(outcomes.size(), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    // Readability follows from the source name alone: only the text file and the missing file
    // fail.
    const bool readable = jobs[i].source.find("notes.txt") == std::string::npos &&
                          jobs[i].source.find("missing") == std::string::npos;
    EXPECT_EQ(outcomes[i].ok, readable) << jobs[i].source << ": " << outcomes[i].error;
    // A scene file is written exactly for the pictures that import.
    EXPECT_EQ(fs::exists(jobs[i].scene), readable) << jobs[i].source;
    if (!readable) {
      EXPECT_FALSE(outcomes[i].error.empty());
    }
    if (readable) {
      TProject scene;
      ASSERT_TRUE(scene.LoadFromFile(jobs[i].scene));
      // The same job run alone must give the pool's title.
      const PhotoOutcome alone = ImportPhotoFile(jobs[i], {});
      EXPECT_EQ(alone.photo.title, outcomes[i].photo.title);
    }
  }
  // The missing file's error carries the system's no-such-file text.
  EXPECT_NE(outcomes[7].error.find("No such file"), std::string::npos) << outcomes[7].error;
}

}  // namespace
}  // namespace kv
