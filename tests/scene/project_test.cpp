/*
 * Tests TProject, which loads a scene file into pictures, a mask and records, and reports failure
 * through LastError rather than by throwing. A failed load empties the pictures and weather but
 * keeps the texts, file name and sounds from the previous success. Default values are filled in
 * after loading: weather opacity, and a legacy sound placed in the first free slot. LoadPreview
 * reads only up to the preview and reports its errors through the message box set with
 * SetMessages, which RecordingBox captures.
 */
#include "scene/project.h"

#include <gtest/gtest.h>

#include "base/message_box.h"
#include "image/jpeg_codec.h"
#include "scene/area_mask.h"
#include "tests/scene/scene_fixture.h"

namespace kv {
namespace {

// Error boxes land in `texts`; an information box would land in `infos`.
class RecordingBox : public MessageBox {
 public:
  // Information boxes go to `infos`, error boxes to `texts`.
  void Show(const std::string& text) override { infos.push_back(text); }
  void ShowError(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
  std::vector<std::string> infos;
};

TEST(Project, LoadsPicturesMaskAndRecords) {
  SceneFileData d = test::SmallScene();
  d.Areas = {TWaveParam{}};
  d.Areas[0].Amplitude = 4;
  TProject p;
  ASSERT_TRUE(p.LoadFromFile(test::WriteTemp(d, "p1.kvp"))) << p.LastError();
  EXPECT_EQ(p.Background.Width(), 8);
  EXPECT_EQ(p.PreviewPicture.Width(), 4);
  EXPECT_EQ(p.AreaMask.Pixel(7, 0), AreaColors[1]);
  EXPECT_EQ(p.AreaMask.Pixel(0, 1), 0u);
  EXPECT_EQ(p.WaveArea(0).Amplitude, 4);
  EXPECT_EQ(p.Title, "Sea");
  // SmallScene stores no speed, and the loaded scene reports 100.
  EXPECT_EQ(p.SpeedPercent, 100);
}

// A background far larger than one read of the file, a mask whose runs
// cross rows and leave the last rows out; loaded again into a used scene and
// into a new one, whose pictures then take memory other pictures gave back.
TEST(Project, LargeSceneLoadsTheSameEveryTime) {
  SceneFileData d = test::SmallScene();
  Bitmap32 background(600, 400);
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 600; ++x) background.SetPixel(x, y, 0xFF000000u | uint32_t((x ^ y) * 2654435761u >> 8));
  d.BackgroundJpeg = EncodeJpeg(background, 90);
  ASSERT_GT(d.BackgroundJpeg.size(), size_t{100000});
  // In 600 x 400 = 240000 pixels, runs of 1000 empty, 100007 of area 1, 13 of index 7 and 50000 of
  // area 3 cross rows and cover 151020 pixels; the rest stay 0.
  d.MaskWords = {600, 400, 1000 * 10 + 0, 100007 * 10 + 1, 13 * 10 + 7, 50000 * 10 + 3};
  const std::string path = test::WriteTemp(d, "large.kvp");
  Bitmap32 expectedBackground, expectedMask;
  DecodeJpeg(d.BackgroundJpeg, expectedBackground);
  DecodeAreaMask(d.MaskWords, expectedMask);
  TProject p;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(p.LoadFromFile(path)) << p.LastError();
    EXPECT_TRUE(p.Background == expectedBackground);
    EXPECT_TRUE(p.AreaMask == expectedMask);
  }
  // Resetting p gives its pictures back before `again` loads the same file.
  p = TProject();
  TProject again;
  ASSERT_TRUE(again.LoadFromFile(path)) << again.LastError();
  EXPECT_TRUE(again.Background == expectedBackground);
  EXPECT_TRUE(again.AreaMask == expectedMask);
  EXPECT_EQ(again.AreaMask.Pixel(0, 0), 0u);
  EXPECT_EQ(again.AreaMask.Pixel(599, 399), 0u);
}

TEST(Project, DefaultOpacity) {
  // Each tuple is a weather kind, the stored opacity and the expected opacity. Only a stored 0 is
  // replaced, by 9 for kind 1 and 6 for kind 2; kinds 0 and 3 stay at 0.
  for (auto [kind, stored, expected] : {std::tuple{1, 0, 9}, {2, 0, 6}, {0, 0, 0}, {1, 3, 3}, {3, 0, 0}}) {
    SceneFileData d = test::SmallScene();
    d.Weather.Kind = kind;
    d.Weather.Opacity = stored;
    TProject p;
    ASSERT_TRUE(p.LoadFromFile(test::WriteTemp(d, "op.kvp")));
    EXPECT_EQ(p.Weather.Opacity, expected) << kind;
  }
}

TEST(Project, LegacySound) {
  struct Case {
    int tailSounds;
    std::string legacy;
    int count;
  };
  const std::string longName(300, 'x');
  // The cases cover: a legacy sound with no slots, the "<no Sound>" name, three filled slots, all
  // eight filled, a name longer than a slot holds, and no name at all.
  for (const Case& c : std::vector<Case>{{0, "old.wav", 1}, {0, "<no Sound>", 0}, {3, "old.wav", 4}, {8, "old.wav", 8},
                                         {0, longName, 1}, {0, "", 0}}) {
    SceneFileData d = test::SmallScene();
    d.TailLayout = c.tailSounds == 0 ? SceneFileData::Tail::None : SceneFileData::Tail::Full;
    for (int i = 0; i < c.tailSounds; ++i) d.Sounds[static_cast<size_t>(i)] = {"s.wav", 2, 5, 6};
    d.LegacySound = c.legacy;
    TProject p;
    ASSERT_TRUE(p.LoadFromFile(test::WriteTemp(d, "legacy.kvp")));
    EXPECT_EQ(p.SoundCount(), c.count) << c.legacy;
    // The legacy sound goes into the first slot after the tail's sounds, cut to 255 bytes and with
    // PlayMode 0. With all eight slots full it is dropped, so slot 7 keeps "s.wav".
    if (c.count > c.tailSounds) {
      const TSoundRecord& slot = p.Sounds[static_cast<size_t>(c.tailSounds)];
      EXPECT_EQ(slot.FileName, c.legacy.substr(0, 255));
      EXPECT_EQ(slot.PlayMode, 0);
    }
    if (c.tailSounds == 8) {
      EXPECT_EQ(p.Sounds[7].FileName, "s.wav");
    }
  }
}

TEST(Project, FailedLoadEmptiesPicturesKeepsTexts) {
  SceneFileData d = test::SmallScene();
  d.Sounds[0] = {"a.wav", 0, 0, 0};
  d.Weather.Kind = 1;
  TProject p;
  ASSERT_TRUE(p.LoadFromFile(test::WriteTemp(d, "good.kvp")));
  const std::string name = p.SceneFileName;
  SceneFileData bad = test::SmallScene();
  bad.Title = "Other";
  bad.BackgroundJpeg = {1, 2, 3};
  // The bad background fails only when decoded, after the texts have been read; yet the title
  // stays "Sea" from the previous load.
  EXPECT_FALSE(p.LoadFromFile(test::WriteTemp(bad, "badjpeg.kvp")));
  EXPECT_EQ(p.LastError(), "JPEG error #53");
  EXPECT_TRUE(p.Background.Empty());
  EXPECT_TRUE(p.AreaMask.Empty());
  EXPECT_TRUE(p.PreviewPicture.Empty());
  EXPECT_EQ(p.Weather, TWeatherParam{});
  EXPECT_EQ(p.Title, "Sea");
  EXPECT_EQ(p.SceneFileName, name);
  EXPECT_EQ(p.SoundCount(), 1);

  SceneFileData overrun = test::SmallScene();
  overrun.MaskWords = {8, 4, 330};
  // 330 asks for 33 pixels of an 8 x 4 = 32 pixel mask.
  EXPECT_FALSE(p.LoadFromFile(test::WriteTemp(overrun, "overrun.kvp")));
  EXPECT_EQ(p.LastError(), "Scan line index out of range");
  SceneFileData noRows = test::SmallScene();
  noRows.MaskWords = {8, 0};  // the height alone decides, before any picture is decoded
  noRows.BackgroundJpeg = {1, 2, 3};
  // The error is the mask's, not the JPEG's, so the zero height is checked before the broken
  // background is decoded.
  EXPECT_FALSE(p.LoadFromFile(test::WriteTemp(noRows, "norows.kvp")));
  EXPECT_EQ(p.LastError(), "Scan line index out of range");
  SceneFileData otherSize = test::SmallScene();
  otherSize.MaskWords = {4, 4};
  EXPECT_FALSE(p.LoadFromFile(test::WriteTemp(otherSize, "size.kvp")));
  EXPECT_EQ(p.LastError(), "Damaged scene file: the area mask is 4 x 4, the background 8 x 4");
  EXPECT_FALSE(p.LoadFromFile("/nonexistent/scene.kvp"));
}

TEST(Project, SecondLoadReplacesSounds) {
  SceneFileData first = test::SmallScene();
  first.Sounds[0] = {"a.wav", 0, 0, 0};
  SceneFileData second = test::SmallScene();
  second.TailLayout = SceneFileData::Tail::None;
  TProject p;
  ASSERT_TRUE(p.LoadFromFile(test::WriteTemp(first, "first.kvp")));
  // A file with no sound slots leaves none, so the first file's sound is not carried over.
  ASSERT_TRUE(p.LoadFromFile(test::WriteTemp(second, "second.kvp")));
  EXPECT_EQ(p.SoundCount(), 0);
}

TEST(Project, LoadPreviewShowsErrorBox) {
  RecordingBox box;
  SetMessages(&box);
  SceneFileData d = test::SmallScene();
  d.Signature = "KV060698";
  const std::string path = test::WriteTemp(d, "prev.kvp");
  TProject p;
  EXPECT_FALSE(p.LoadPreview(path));
  SceneFileData good = test::SmallScene();
  // LoadPreview stops after the preview, so the broken mask later in the file is never read.
  good.MaskWords = {-1};  // damage after the preview does not matter
  EXPECT_TRUE(p.LoadPreview(test::WriteTemp(good, "prevok.kvp")));
  SetMessages(nullptr);
  EXPECT_TRUE(box.infos.empty());
  ASSERT_EQ(box.texts.size(), 1u);
  // Only the failed call shows a box, with the file name and the loader's message on separate
  // lines.
  EXPECT_EQ(box.texts[0], "File: " + path + "\r\nIncorrect Project File!");
  EXPECT_EQ(p.PreviewPicture.Width(), 4);
  EXPECT_EQ(p.Title, "Sea");

  // A preview cut off before its frame is an error, not a 0 x 0 picture.
  SetMessages(&box);
  SceneFileData cut = test::SmallScene();
  cut.PreviewJpeg.resize(20);
  const std::string cutPath = test::WriteTemp(cut, "prevcut.kvp");
  EXPECT_FALSE(p.LoadPreview(cutPath));
  EXPECT_FALSE(p.LoadFromFile(cutPath));
  SetMessages(nullptr);
  // Both calls fail on the cut preview, yet only one more error box arrives.
  ASSERT_EQ(box.texts.size(), 2u);
  EXPECT_EQ(box.texts[1].rfind("File: " + cutPath + "\r\nJPEG error #", 0), 0u) << box.texts[1];
  EXPECT_TRUE(p.PreviewPicture.Empty());
}

}  // namespace
}  // namespace kv
