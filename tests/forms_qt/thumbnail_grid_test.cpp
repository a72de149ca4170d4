// The thumbnail grid on screen: thumbnails, titles, check boxes, selection,
// scrolling, long lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <fstream>

#include "image/bmp_codec.h"
#include "image/jpeg_codec.h"
#include "render/blend_color.h"
#include "scene/area_mask.h"
#include "scene/scene_writer.h"
#include "platform/forms/thumbnail_grid.h"
#include "tests/forms_qt/forms_fixture.h"

namespace kv {
namespace {

using test::ScratchFolder;
using test::ScreenPixel;

// Builds the file list for one grid in a scratch folder, in the order given to SetFiles. It offers
// 160 x 120 single-colour bitmaps, scene files with a title and a 160 x 120 preview JPEG, and a
// text file that is not a picture.
struct GridFiles {
  ScratchFolder folder;
  std::vector<std::string> files;

  void AddBmp(const std::string& name, uint32_t argb) {
    files.push_back(folder.File(name));
    SaveBmp(Bitmap32(160, 120, argb), files.back());
  }
  void AddScene(const std::string& name, const std::string& title, uint32_t preview_argb) {
    SceneFileData scene;
    scene.Title = title;
    scene.PreviewJpeg = EncodeJpeg(Bitmap32(160, 120, preview_argb), 95);
    // Only the preview's colour is checked; the background and the empty mask are never sampled.
    scene.BackgroundJpeg = EncodeJpeg(Bitmap32(64, 48, 0xFF204060u));
    scene.MaskWords = EncodeAreaMask(Bitmap32(64, 48, 0));
    files.push_back(folder.File(name));
    WriteSceneFile(scene, files.back());
  }
  void AddText(const std::string& name) {
    files.push_back(folder.File(name));
    std::ofstream(files.back()) << "not a picture";
  }
};

// Places the grid 10 px inside a host that is 20 px larger each way, then shows the host. At reads
// viewport coordinates, the same ones CellRectOf returns.
struct ShownGrid {
  QWidget host;
  ThumbnailGrid* grid;
  explicit ShownGrid(int width = 350, int height = 250) {
    host.resize(width + 20, height + 20);
    grid = new ThumbnailGrid(&host);
    grid->setGeometry(10, 10, width, height);
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
  }
  QWidget* View() const { return grid->viewport(); }
  uint32_t At(int x, int y) const { return ScreenPixel(grid->viewport(), x, y); }
};

// Compares the blue, green and red bytes (shifts 0, 8 and 16), each within the tolerance, and
// ignores the top byte. For example 0x0A00F5 is near 0x0000FF at 12, since it differs by 10, 0 and
// 10.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

// Five items in the default 350 x 250 grid give 3 columns and 2 rows of height 110. The text file
// and the missing file get an empty picture in the brush colour. Titles are the file name for a
// bitmap, the scene's Title for a scene, and nothing for the text file.
TEST(ThumbnailGrid, CellsShowTheirOwnFilesWhateverTheListHolds) {
  GridFiles files;
  files.AddBmp("red.bmp", 0xFFFF0000u);
  files.AddText("notes.txt");
  files.AddScene("sea.KVP", "Sea at dusk", 0xFF0000FFu);
  files.files.push_back(files.folder.File("missing.JPG"));
  files.AddBmp("green.BMP", 0xFF00FF00u);
  ShownGrid shown;
  shown.grid->SetShowTitle(true);
  shown.grid->SetFiles(files.files);

  EXPECT_EQ(shown.grid->Layout().columnCount, 3);
  EXPECT_EQ(shown.grid->Layout().rowCount, 2);
  EXPECT_EQ(shown.grid->Layout().rowHeight, 110);
  // The empty-picture colour: BlendColor of black and white at 5, alpha dropped.
  const uint32_t brush = BlendColor(0, 0xFFFFFF, 5) & 0xFFFFFF;
  auto picture_pixel = [&](int column, int row) {
    const CellRect r = shown.grid->CellRectOf(column, row);
    return shown.At(r.left + 40, r.top + 40);
  };
  EXPECT_EQ(picture_pixel(1, 0), brush);                       // the text file: empty picture
  EXPECT_TRUE(Near(picture_pixel(2, 0), 0x0000FF, 12));        // the scene's preview
  EXPECT_EQ(picture_pixel(0, 1), brush);                       // the missing picture
  // The item after the missing file still shows its own green, so a failed load does not shift the
  // pictures.
  EXPECT_EQ(picture_pixel(1, 1), 0x00FF00u);                   // the last item keeps its own picture
  EXPECT_EQ(shown.grid->TitleOf(0), "red.bmp");
  EXPECT_EQ(shown.grid->TitleOf(1), "");
  EXPECT_EQ(shown.grid->TitleOf(2), "Sea at dusk");
  // The empty sixth cell is only the grid colour.
  const CellRect empty = shown.grid->CellRectOf(2, 1);
  EXPECT_EQ(shown.At(empty.left + 10, empty.top + 10), 0xFFFFFFu);
  // The current cell (0, 0) draws selected: its title on the highlight.
  const CellRect first = shown.grid->CellRectOf(0, 0);
  EXPECT_EQ(shown.At(first.left + 12, first.top + 60 + 26), 0x3399FFu);
}

// The box point is 18 px right of the cell's left edge and 71 px below its top, where the tests
// find the check box.
TEST(ThumbnailGrid, CheckBoxesToggleEnabledItemsAndSelect) {
  GridFiles files;
  for (int i = 0; i < 5; ++i) files.AddBmp("p" + std::to_string(i) + ".bmp", 0xFF808080u);
  ShownGrid shown;
  shown.grid->SetShowCheckBox(true);
  std::vector<int32_t> selected;
  shown.grid->SetOnSelectItem([&](int32_t item) { selected.push_back(item); });
  shown.grid->SetFiles(files.files);
  shown.grid->SetItemEnabled(2, false);

  auto box = [&](int column, int row) {
    const CellRect r = shown.grid->CellRectOf(column, row);
    return QPoint(r.left + 18, r.top + 60 + 11);
  };
  // Over an enabled item's box the cursor becomes a pointing hand.
  QTest::mouseMove(shown.View(), box(1, 0));
  QTest::qWait(20);
  EXPECT_EQ(shown.View()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(shown.View(), Qt::LeftButton, {}, box(1, 0));
  EXPECT_TRUE(shown.grid->Checked(1));
  EXPECT_EQ(selected, std::vector<int32_t>{1});
  EXPECT_EQ(shown.grid->CurrentColumn(), 1);
  QTest::mouseClick(shown.View(), Qt::LeftButton, {}, box(1, 0));
  EXPECT_FALSE(shown.grid->Checked(1));

  // A disabled item: arrow cursor, its box does not change, but it selects.
  QTest::mouseMove(shown.View(), box(2, 0));
  QTest::qWait(20);
  EXPECT_EQ(shown.View()->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseClick(shown.View(), Qt::LeftButton, {}, box(2, 0));
  EXPECT_FALSE(shown.grid->Checked(2));
  EXPECT_EQ(selected.back(), 2);

  // A click beside the box selects without toggling; the empty sixth cell
  // selects the last item.
  const CellRect r = shown.grid->CellRectOf(0, 1);
  QTest::mouseClick(shown.View(), Qt::LeftButton, {}, QPoint(r.left + 50, r.top + 30));
  EXPECT_FALSE(shown.grid->Checked(3));
  EXPECT_EQ(selected.back(), 3);
  const CellRect sixth = shown.grid->CellRectOf(2, 1);
  QTest::mouseClick(shown.View(), Qt::LeftButton, {}, QPoint(sixth.left + 50, sixth.top + 30));
  EXPECT_EQ(selected.back(), 4);

  // Flags outside the list read false and ignore writes.
  shown.grid->SetChecked(-1, true);
  shown.grid->SetChecked(5, true);
  EXPECT_FALSE(shown.grid->Checked(-1) || shown.grid->Checked(5));
}

// Repaint makes the disabled flags show before sampling. The selected cell keeps its red picture,
// while the other cell draws 0x555555.
TEST(ThumbnailGrid, DisabledItemDrawsGreyUnlessSelected) {
  GridFiles files;
  files.AddBmp("a.bmp", 0xFFFF0000u);
  files.AddBmp("b.bmp", 0xFFFF0000u);
  ShownGrid shown;
  shown.grid->SetFiles(files.files);
  shown.grid->SetItemEnabled(0, false);
  shown.grid->SetItemEnabled(1, false);
  shown.grid->Repaint();
  const CellRect selected = shown.grid->CellRectOf(0, 0);
  const CellRect other = shown.grid->CellRectOf(1, 0);
  EXPECT_EQ(shown.At(selected.left + 40, selected.top + 40), 0xFF0000u);
  EXPECT_EQ(shown.At(other.left + 40, other.top + 40), 0x555555u);
  // Selected and disabled: the frame is the black blend, not the highlight.
  EXPECT_EQ(shown.At(selected.left + 10, selected.top + 10), BlendColor(0, 0xFFFFFF, 30) & 0xFFFFFF);
}

// 40 items in 3 columns make 14 rows. Item 39 is at row 13 (39 / 3) and column 0, and selecting it
// scrolls the vertical bar to at least 11. With MultiRows off all 40 items sit in one row, and
// scrolling turns horizontal.
TEST(ThumbnailGrid, ScrollsOnlyVerticallyWithMultiRowsAndHorizontallyWithout) {
  std::vector<std::string> files(40, "/nonexistent/x.bmp");
  ShownGrid shown;
  shown.grid->SetFiles(files);
  EXPECT_EQ(shown.grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(shown.grid->verticalScrollBar()->maximum(), 0);
  shown.grid->SelectItem(39);
  EXPECT_EQ(shown.grid->CurrentRow(), 13);
  EXPECT_GE(shown.grid->verticalScrollBar()->value(), 11);
  EXPECT_EQ(shown.grid->CellRectOf(0, 13).left, 0);

  shown.grid->SetMultiRows(false);
  EXPECT_EQ(shown.grid->Layout().rowCount, 1);
  EXPECT_EQ(shown.grid->Layout().columnCount, 40);
  EXPECT_EQ(shown.grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(shown.grid->horizontalScrollBar()->maximum(), 0);
}

// 1500 copies of one file are decoded once. Setting the same list again adds no decode, width 100
// adds one, and then setting width 80 leaves the count at 2.
TEST(ThumbnailGrid, LongListsDoNotCrashAndThumbnailsDecodeOncePerSize) {
  GridFiles files;
  files.AddBmp("one.bmp", 0xFF0000FFu);
  std::vector<std::string> list(1500, files.files[0]);
  ShownGrid shown(700, 500);
  shown.grid->SetShowCheckBox(true);
  shown.grid->SetFiles(list);
  EXPECT_EQ(shown.grid->DecodeCount(), 1);  // one file, one size
  // Every item has its check box, also past the design's 1001 flags.
  shown.grid->SelectItem(1400);
  QApplication::processEvents();
  EXPECT_TRUE(shown.grid->ItemEnabled(1400));
  EXPECT_FALSE(shown.grid->Checked(1400));
  // Items are placed row by row. With 8 columns, for example, item 1400 is in row 175 (1400 / 8),
  // column 0.
  const int32_t column = 1400 % shown.grid->Layout().columnCount;
  const int32_t row = 1400 / shown.grid->Layout().columnCount;
  const CellRect r = shown.grid->CellRectOf(column, row);
  QTest::mouseMove(shown.View(), QPoint(r.left + 18, r.top + 60 + 11));
  QTest::mouseClick(shown.View(), Qt::LeftButton, {}, QPoint(r.left + 18, r.top + 60 + 11));
  EXPECT_TRUE(shown.grid->Checked(1400));
  shown.grid->SetFiles(list);
  EXPECT_EQ(shown.grid->DecodeCount(), 1);
  shown.grid->SetPictureWidth(100);
  EXPECT_EQ(shown.grid->DecodeCount(), 2);
  shown.grid->SetPictureWidth(80);
  EXPECT_EQ(shown.grid->DecodeCount(), 2);
  // An absurd size stays bounded.
  shown.grid->SetPictureHeight(1 << 30);
  // A picture height of 1 << 30 gives a row height of 1044 rather than an overflowing one.
  EXPECT_EQ(shown.grid->Layout().rowHeight, 1024 + 20);
  shown.grid->SetPictureHeight(60);

  // Past the list: no flags.
  shown.grid->SetChecked(1500, true);
  EXPECT_FALSE(shown.grid->Checked(1500));
  EXPECT_FALSE(shown.grid->ItemEnabled(1500));
  // SelectItem clamps the index: -5 selects row 0, and 99999 selects the last row.
  shown.grid->SelectItem(-5);
  EXPECT_EQ(shown.grid->CurrentRow(), 0);
  shown.grid->SelectItem(99999);
  EXPECT_EQ(shown.grid->CurrentRow(), shown.grid->Layout().rowCount - 1);
}

}  // namespace
}  // namespace kv
