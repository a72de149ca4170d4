// The preview pane, the memo's text, shapes and bevels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "base/error.h"
#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"
#include "platform/forms/memo_view.h"
#include "platform/forms/scene_preview.h"
#include "scene/area_mask.h"
#include "scene/scene_writer.h"
#include "tests/forms_qt/forms_fixture.h"

namespace kv {
namespace {

using test::ScratchFolder;

TEST(ScenePreview, ShowsTheFileAtTheControlsSize) {
  ScratchFolder folder;
  SceneFileData scene;
  scene.PreviewJpeg = EncodeJpeg(Bitmap32(16, 12, 0xFF00FF00u));          // not what the pane shows
  scene.BackgroundJpeg = EncodeJpeg(Bitmap32(64, 48, 0xFF0000FFu), 95);  // the background is
  scene.MaskWords = EncodeAreaMask(Bitmap32(64, 48, 0));
  const std::string scene_path = folder.File("scene.KVP");
  WriteSceneFile(scene, scene_path);
  const std::string bmp = folder.File("photo.bmp");
  SaveBmp(Bitmap32(30, 30, 0xFFFF0000u), bmp);
  const std::string jpeg_named = folder.File("photo.jpeg");
  SaveBmp(Bitmap32(30, 30, 0xFFFF0000u), jpeg_named);

  ScenePreview preview;
  preview.resize(200, 150);
  preview.ShowFile(scene_path);
  EXPECT_EQ(preview.FileName(), scene_path);
  const QImage& shown = preview.Picture().image;
  ASSERT_EQ(shown.size(), QSize(200, 150));
  const QRgb centre = shown.pixel(100, 75);
  EXPECT_LE(qRed(centre), 12);
  EXPECT_LE(qGreen(centre), 12);
  EXPECT_GE(qBlue(centre), 240);

  preview.ShowFile(bmp);
  EXPECT_EQ(preview.Picture().image.pixel(100, 75) & 0xFFFFFF, 0xFF0000u);
  // A picture that cannot be read: an error, and the pane keeps its picture.
  EXPECT_THROW(preview.ShowFile(folder.File("missing.JPG")), Error);
  EXPECT_EQ(preview.Picture().image.pixel(100, 75) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(preview.FileName(), bmp);
  // Only .JPG counts as JPEG: .jpeg gives a blank pane.
  preview.ShowFile(jpeg_named);
  EXPECT_EQ(preview.Picture().image.pixel(100, 75) & 0xFFFFFF, 0x000000u);

  // Redraw makes the picture again at the new size.
  preview.ShowFile(bmp);
  preview.resize(80, 60);
  EXPECT_EQ(preview.Picture().image.size(), QSize(200, 150));
  preview.Redraw();
  EXPECT_EQ(preview.Picture().image.size(), QSize(80, 60));
  ScenePreview empty;
  empty.Redraw();
  EXPECT_TRUE(empty.Picture().image.isNull());
}

TEST(MemoView, TextSplitsAtLineBreaksAndJoinsWithCrLf) {
  MemoView memo;
  memo.SetText("a\r\nb");
  EXPECT_EQ(memo.document()->blockCount(), 2);
  EXPECT_EQ(memo.Text(), "a\r\nb\r\n");
  memo.SetText("one\ntwo\rthree\r\n");
  EXPECT_EQ(memo.Text(), "one\r\ntwo\r\nthree\r\n");
  memo.SetText("caf\xE9");  // Windows-1252 in, Windows-1252 out
  EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(memo.Text(), "caf\xE9\r\n");
  memo.SetText("");
  EXPECT_EQ(memo.Text(), "");
}

}  // namespace
}  // namespace kv
