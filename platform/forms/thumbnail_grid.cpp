/*
 * Shows a scrolling grid of file thumbnails with optional check boxes and titles. SetFiles and the
 * size setters first recompute the layout, then fetch thumbnails from a cache keyed by path and
 * device-pixel size, decoding a file only when its key is missing. paintEvent draws every visible
 * cell into one Bitmap32 at device resolution, puts that image on the viewport, and then draws the
 * titles with Qt text. Mouse presses and arrow keys move the current cell through SelectCell,
 * which calls the OnSelectItem handler and scrolls the cell into view. Until the first SetFiles
 * call, layout, loading and input do nothing, and painting only fills the background.
 */
#include "platform/forms/thumbnail_grid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "config/controls/thumbnail_cell_painter.h"
#include "image/picture_loader.h"
#include "platform/forms/design_look.h"
#include "platform/forms/property_choices.h"
#include "platform/forms/release_click_filter.h"
#include "render/stretch_to_fit.h"
#include "scene/project.h"

namespace kv {
namespace {

// Thumbnails are kept for every item: their size stays within reason.
constexpr int32_t kMaxPictureSide = 1024;

// With the error_code overload, a failure such as an unreadable directory returns false instead of
// throwing, and a directory also counts as no file.
bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

// Mouse tracking lets the hand cursor follow the pointer while no button is held. The opaque-paint
// attribute holds because paintEvent always covers the whole viewport.
ThumbnailGrid::ThumbnailGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  SetMultiRows(true);
  resize(350, 250);
}

void ThumbnailGrid::SetFiles(const std::vector<std::string>& files) {
  files_ = files;
  has_files_ = true;
  // Flags of items that stay keep their values; new items start unchecked.
  checked_.resize(files_.size(), false);
  enabled_.resize(files_.size(), true);
  UpdateLayout();
  LoadThumbnails();
  viewport()->update();
}

// An index outside the file list reads as unchecked instead of failing; the other flag accessors
// do the same.
bool ThumbnailGrid::Checked(int32_t index) const { return HasItem(index) && checked_[static_cast<size_t>(index)]; }

void ThumbnailGrid::SetChecked(int32_t index, bool checked) {
  if (HasItem(index)) checked_[static_cast<size_t>(index)] = checked;
}

bool ThumbnailGrid::ItemEnabled(int32_t index) const { return HasItem(index) && enabled_[static_cast<size_t>(index)]; }

void ThumbnailGrid::SetItemEnabled(int32_t index, bool enabled) {
  if (HasItem(index)) enabled_[static_cast<size_t>(index)] = enabled;
}

// Width is clamped to 0..1024, so 2000 becomes 1024 and -5 becomes 0; the thumbnails are then
// fetched again at the new size.
void ThumbnailGrid::SetPictureWidth(int32_t width) {
  settings_.pictureWidth = std::clamp(width, 0, kMaxPictureSide);
  UpdateLayout();
  LoadThumbnails();
  viewport()->update();
}

void ThumbnailGrid::SetPictureHeight(int32_t height) {
  settings_.pictureHeight = std::clamp(height, 0, kMaxPictureSide);
  UpdateLayout();
  LoadThumbnails();
}

void ThumbnailGrid::SetShowCheckBox(bool on) {
  show_check_box_ = on;
  UpdateLayout();
  viewport()->update();
}

void ThumbnailGrid::SetShowTitle(bool on) {
  settings_.showTitle = on;
  UpdateLayout();
  viewport()->update();
}

// In multi-row mode only the vertical bar scrolls, by rows. In single-row mode only the horizontal
// bar scrolls, by columns.
void ThumbnailGrid::SetMultiRows(bool on) {
  settings_.multiRows = on;
  setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  UpdateLayout();
  viewport()->update();
}

void ThumbnailGrid::SetGridColor(TColor color) {
  grid_color_ = color;
  viewport()->update();
}

// Pulls the current cell back inside the new grid; for example, column 5 becomes 2 once only three
// columns fit.
void ThumbnailGrid::UpdateLayout() {
  if (!has_files_) return;
  layout_ = ComputeThumbnailLayout(settings_, width(), FileCount());
  current_column_ = std::min(current_column_, layout_.columnCount - 1);
  current_row_ = std::min(current_row_, layout_.rowCount - 1);
  UpdateScrollBars();
}

void ThumbnailGrid::UpdateScrollBars() {
  const QSize view = viewport()->size();
  // Scroll values count whole rows and columns, not pixels. With a viewport 250 high and rows 100
  // high, two full rows fit, so the vertical range ends at rowCount - 2. max(1, …) keeps a zero
  // row height from dividing by zero.
  const int32_t full_rows = std::max(1, view.height() / std::max(1, layout_.rowHeight));
  const int32_t full_columns = std::max(1, view.width() / std::max(1, layout_.columnWidth));
  verticalScrollBar()->setRange(0, settings_.multiRows ? std::max(0, layout_.rowCount - full_rows) : 0);
  verticalScrollBar()->setPageStep(full_rows);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setRange(0, settings_.multiRows ? 0 : std::max(0, layout_.columnCount - full_columns));
  horizontalScrollBar()->setPageStep(full_columns);
  horizontalScrollBar()->setSingleStep(1);
}

int32_t ThumbnailGrid::DeviceSide(int32_t side) const {
  // Converts layout pixels to device pixels; at scale 1.5, a side of 100 becomes 150.
  return static_cast<int32_t>(std::lround(side * scale_));
}

ThumbnailGrid::Thumbnail ThumbnailGrid::MakeThumbnail(const std::string& path) {
  Thumbnail thumbnail;
  const std::string name = NamePart(path);
  const size_t dot = name.rfind('.');
  // The extension keeps its dot and is upper-cased, so "a.jpg" compares as ".JPG". A name without
  // a dot gets no extension.
  const std::string extension = dot == std::string::npos ? "" : UpperCase(name.substr(dot));
  // A missing file, or one with an extension not handled below, gives an empty picture and title
  // and does not count as a decode.
  if (!FileExists(path)) return thumbnail;
  const int32_t pw = DeviceSide(settings_.pictureWidth);
  const int32_t ph = DeviceSide(settings_.pictureHeight);
  // Project files show their stored preview picture and use the project's Title, not the file
  // name.
  if (extension == ".KVP") {
    ++decode_count_;
    TProject scene;
    if (!scene.LoadPreview(path)) return thumbnail;  // the loader has shown its error box
    thumbnail.picture.SetSizeForOverwrite(pw, ph);
    StretchToFit(scene.PreviewPicture, thumbnail.picture);
    thumbnail.title = QString::fromStdString(Cp1252ToUtf8(scene.Title));
  } else if (extension == ".JPG" || extension == ".BMP" || extension == ".GIF") {
    ++decode_count_;
    try {
      const Bitmap32 picture = LoadPicture(path);
      thumbnail.picture.SetSizeForOverwrite(pw, ph);
      StretchToFit(picture, thumbnail.picture);
      thumbnail.title = QString::fromStdString(Cp1252ToUtf8(name));
    } catch (const Error& error) {
      // One damaged picture leaves its own cell empty; the others still load.
      thumbnail = {};
      Messages().ShowError("File: " + name + "\r\n" + error.what());
    }
  }
  return thumbnail;
}

void ThumbnailGrid::LoadThumbnails() {
  if (!has_files_) return;
  FetchThumbnails();
  std::fill(enabled_.begin(), enabled_.end(), true);
}

// The pointers taken here stay valid because std::map nodes do not move when entries are added.
// The erase at the end removes only paths that are no longer listed, so listed entries keep their
// addresses.
void ThumbnailGrid::FetchThumbnails() {
  scale_ = viewport()->devicePixelRatioF();
  titles_.clear();
  thumbnails_.clear();
  titles_.reserve(files_.size());
  thumbnails_.reserve(files_.size());
  for (const std::string& path : files_) {
    // Because the size is in device pixels, a new picture size or pixel ratio decodes the file
    // again. Returning to an earlier size finds the older entry, which the erase below keeps while
    // the file is still listed.
    const auto key = std::make_tuple(path, DeviceSide(settings_.pictureWidth), DeviceSide(settings_.pictureHeight));
    auto found = cache_.find(key);
    if (found == cache_.end()) found = cache_.emplace(key, MakeThumbnail(path)).first;
    thumbnails_.push_back(&found->second.picture);
    titles_.push_back(found->second.title);
  }
  // Files no longer listed give their thumbnails back.
  const std::set<std::string> listed(files_.begin(), files_.end());
  std::erase_if(cache_, [&](const auto& entry) { return !listed.contains(std::get<0>(entry.first)); });
}

int32_t ThumbnailGrid::TopRow() const { return settings_.multiRows ? verticalScrollBar()->value() : 0; }

int32_t ThumbnailGrid::LeftColumn() const { return settings_.multiRows ? 0 : horizontalScrollBar()->value(); }

// For example, column 3 with left column 1 and columns 120 wide starts at x = 240 in the viewport.
CellRect ThumbnailGrid::CellRectOf(int32_t column, int32_t row) const {
  const int32_t left = (column - LeftColumn()) * layout_.columnWidth;
  const int32_t top = (row - TopRow()) * layout_.rowHeight;
  return {left, top, left + layout_.columnWidth, top + layout_.rowHeight};
}

bool ThumbnailGrid::CellAt(QPoint point, int32_t& column, int32_t& row) const {
  // Negative points are rejected first because integer division truncates toward zero, which would
  // put x = -5 into the first visible column.
  if (point.x() < 0 || point.y() < 0 || layout_.columnWidth <= 0 || layout_.rowHeight <= 0) return false;
  column = LeftColumn() + point.x() / layout_.columnWidth;
  row = TopRow() + point.y() / layout_.rowHeight;
  // The out parameters are written even when the result is false because the point lies past the
  // last row or column.
  return column < layout_.columnCount && row < layout_.rowCount;
}

void ThumbnailGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // Only the 24 RGB bits are used; the canvas fill below adds full alpha.
  const uint32_t grid_rgb = ColorToRgb(grid_color_) & 0xFFFFFFu;
  if (!has_files_) {
    painter.fillRect(viewport()->rect(), ToQColorRgb(grid_rgb));
    return;
  }
  // Thumbnails follow the window to a screen of another device pixel ratio.
  if (viewport()->devicePixelRatioF() != scale_) FetchThumbnails();
  const QSize view = viewport()->size();
  canvas_.SetSizeForOverwrite(DeviceSide(view.width()), DeviceSide(view.height()));
  canvas_.Fill(0xFF000000u | grid_rgb);
  const uint32_t highlight = ColorToRgb(kClHighlight) & 0xFFFFFFu;
  const int32_t pw = settings_.pictureWidth;
  const int32_t ph = settings_.pictureHeight;
  const int32_t first_row = TopRow();
  const int32_t first_column = LeftColumn();
  // The last visible row also counts a partly shown row. With a 250-pixel view, 100-pixel rows and
  // top row 0, rows 0 to 2 are drawn, capped at the final row.
  const int32_t last_row = std::min(layout_.rowCount - 1, first_row + view.height() / std::max(1, layout_.rowHeight));
  const int32_t last_column =
      std::min(layout_.columnCount - 1, first_column + view.width() / std::max(1, layout_.columnWidth));
  for (int32_t row = first_row; row <= last_row; ++row) {
    for (int32_t column = first_column; column <= last_column; ++column) {
      const int32_t item = ItemOfCell(column, row, layout_.columnCount);
      CellContent content;
      // Cells past the last file are still painted, as empty cells, so the grid's final row is
      // filled out.
      content.isItem = item < FileCount();
      content.selected = row == current_row_ && column == current_column_;
      if (content.isItem) {
        content.thumbnail = thumbnails_[static_cast<size_t>(item)];
        content.enabled = ItemEnabled(item);
        content.checked = Checked(item);
        content.showCheckBox = show_check_box_;
      }
      PaintThumbnailCell(canvas_, CellRectOf(column, row), content, pw, ph, grid_rgb, highlight, gray_, scale_);
    }
  }
  // The QImage wraps the canvas memory without copying it. Stride counts 32-bit pixels, so bytes
  // per line is stride × 4. RGB32 ignores the alpha byte.
  QImage image(reinterpret_cast<const uchar*>(canvas_.Bits()), canvas_.Width(), canvas_.Height(),
               canvas_.Stride() * 4, QImage::Format_RGB32);
  // The pixel ratio makes the device-sized image cover the viewport's layout size.
  image.setDevicePixelRatio(scale_);
  painter.drawImage(0, 0, image);
  if (!settings_.showTitle) return;

  painter.setFont(font());
  for (int32_t row = first_row; row <= last_row; ++row) {
    for (int32_t column = first_column; column <= last_column; ++column) {
      const int32_t item = ItemOfCell(column, row, layout_.columnCount);
      if (item >= FileCount()) continue;
      const bool selected = row == current_row_ && column == current_column_;
      // The title rectangle depends on selection, so the highlight fill sits where the cell
      // painter left room for the selected cell.
      const CellRect r = GeometryOfCell(CellRectOf(column, row), pw, ph, selected).title;
      const QRect title_rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      if (selected) painter.fillRect(title_rect, ToQColor(kClHighlight));
      painter.setPen(ToQColor(selected ? kClHighlightText : title_color_));
      painter.drawText(title_rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       titles_[static_cast<size_t>(item)]);
    }
  }
}

void ThumbnailGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateLayout();
  viewport()->update();
}

// Cell positions are computed from the scroll values, so the whole view is repainted instead of
// shifting its pixels.
void ThumbnailGrid::scrollContentsBy(int, int) { viewport()->update(); }

void ThumbnailGrid::mouseMoveEvent(QMouseEvent* event) {
  bool hand = false;
  int32_t column = 0;
  int32_t row = 0;
  const QPoint point = event->position().toPoint();
  if (show_check_box_ && has_files_ && CellAt(point, column, row)) {
    const int32_t item = ItemOfCell(column, row, layout_.columnCount);
    // The hand appears only over the check box area of an enabled item; hand_cursor_ keeps this
    // result for the next press.
    hand = ItemEnabled(item) &&
           InCheckBoxArea(CellRectOf(column, row), settings_.pictureHeight, point.x(), point.y());
  }
  hand_cursor_ = hand;
  viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QAbstractScrollArea::mouseMoveEvent(event);
}

void ThumbnailGrid::mousePressEvent(QMouseEvent* event) {
  if (!has_files_) return;
  // The pointer may not have moved before the press: decide the cursor now.
  mouseMoveEvent(event);
  int32_t column = 0;
  int32_t row = 0;
  if (!CellAt(event->position().toPoint(), column, row)) return;
  // Only the left button checks and selects.
  if (event->button() != Qt::LeftButton) return;
  if (show_check_box_ && hand_cursor_) {
    const int32_t item = ItemOfCell(column, row, layout_.columnCount);
    // A disabled item keeps its check state even when its box is clicked.
    if (ItemEnabled(item)) SetChecked(item, !Checked(item));
  }
  // A left press anywhere on a cell selects it, including an empty cell past the last file.
  SelectCell(column, row);
}

void ThumbnailGrid::SelectCell(int32_t column, int32_t row) {
  const int32_t item = SelectedItemOfCell(column, row, layout_.columnCount, FileCount());
  // The handler runs before the current cell changes, so CurrentColumn and CurrentRow still give
  // the old cell during the call.
  if (on_select_item_) on_select_item_(item);
  current_column_ = column;
  current_row_ = row;
  ScrollToCurrent();
  viewport()->update();
}

void ThumbnailGrid::SelectItem(int32_t index) {
  if (!has_files_) return;
  const int32_t cells = layout_.columnCount * layout_.rowCount;
  // The index is clamped to the cell count, then split by column count; with four columns, index 9
  // gives column 1, row 2.
  index = std::clamp(index, 0, cells - 1);
  SelectCell(index % layout_.columnCount, index / layout_.columnCount);
}

void ThumbnailGrid::ScrollToCurrent() {
  const QSize view = viewport()->size();
  if (settings_.multiRows) {
    const int32_t full_rows = std::max(1, view.height() / std::max(1, layout_.rowHeight));
    QScrollBar* bar = verticalScrollBar();
    if (current_row_ < bar->value()) bar->setValue(current_row_);
    // Scrolls only as far as needed to show the cell. With two full rows, the bar at 0 and current
    // row 3, the value becomes 2.
    if (current_row_ >= bar->value() + full_rows) bar->setValue(current_row_ - full_rows + 1);
  } else {
    const int32_t full_columns = std::max(1, view.width() / std::max(1, layout_.columnWidth));
    QScrollBar* bar = horizontalScrollBar();
    if (current_column_ < bar->value()) bar->setValue(current_column_);
    if (current_column_ >= bar->value() + full_columns) bar->setValue(current_column_ - full_columns + 1);
  }
}

void ThumbnailGrid::keyPressEvent(QKeyEvent* event) {
  if (!has_files_) return QAbstractScrollArea::keyPressEvent(event);
  int32_t column = current_column_;
  int32_t row = current_row_;
  switch (event->key()) {
    case Qt::Key_Left:
      --column;
      break;
    case Qt::Key_Right:
      ++column;
      break;
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    // Home and End move only within the current row.
    case Qt::Key_Home:
      column = 0;
      break;
    case Qt::Key_End:
      column = layout_.columnCount - 1;
      break;
    default:
      return QAbstractScrollArea::keyPressEvent(event);
  }
  column = std::clamp(column, 0, layout_.columnCount - 1);
  row = std::clamp(row, 0, layout_.rowCount - 1);
  // A key that leaves the cell unchanged, such as Left in column 0, does not call the select
  // handler. Keys not listed above go to the scroll area, as do all keys before the first
  // SetFiles.
  if (column != current_column_ || row != current_row_) SelectCell(column, row);
}

// The grid starts with the window colour, which the form's Color replaces. Once the control is
// placed, its title colour comes from the look's font colour.
const FormClassBinding& ThumbnailGridBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* {
        auto* grid = new ThumbnailGrid(parent);
        grid->SetGridColor(kClWindow);
        return grid;
      },
      .setters =
          {
              {"Color", [](QWidget& w, const FormProperty& p, FormBuild&) { As<ThumbnailGrid>(w).SetGridColor(ColorValue(p)); }},
              {"PictureWidth",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ThumbnailGrid>(w).SetPictureWidth(IntegerValue(p)); }},
              {"PictureHeight",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ThumbnailGrid>(w).SetPictureHeight(IntegerValue(p)); }},
              {"ShowCheckBox",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ThumbnailGrid>(w).SetShowCheckBox(BooleanValue(p)); }},
              {"ShowTitle",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ThumbnailGrid>(w).SetShowTitle(BooleanValue(p)); }},
              {"MultiRows",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ThumbnailGrid>(w).SetMultiRows(BooleanValue(p)); }},
              {"BorderStyle",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ThumbnailGrid>(w).setFrameStyle(FrameStyleOf(p)); }},
          },
      .clicks = [](QWidget& w) { return ReleaseClickFilter::Installer(As<ThumbnailGrid>(w).viewport()); },
      .placed = [](QWidget& w, const ControlLook& look, FormBuild&) { As<ThumbnailGrid>(w).SetTitleColor(look.font.color); },
  };
  return binding;
}

}  // namespace kv
