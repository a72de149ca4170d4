#pragma once

// The thumbnail grid of designed windows (TKVThumbnail2): one cell per file
// with its thumbnail, an optional check box and title; scrolls by rows.

#include <QAbstractScrollArea>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "config/controls/color_table.h"
#include "config/controls/thumbnail_layout.h"
#include "config/designed_window.h"
#include "platform/forms/form_class_binding.h"
#include "image/bitmap32.h"

namespace kv {

class ThumbnailGrid : public QAbstractScrollArea, public ThumbnailGridView {
 public:
  explicit ThumbnailGrid(QWidget* parent = nullptr);

  // ThumbnailGridView
  void SetFiles(const std::vector<std::string>& files) override;
  bool Checked(int32_t index) const override;
  void SetChecked(int32_t index, bool checked) override;
  bool ItemEnabled(int32_t index) const override;
  void SetItemEnabled(int32_t index, bool enabled) override;
  void SetOnSelectItem(std::function<void(int32_t)> handler) override { on_select_item_ = std::move(handler); }
  void SelectItem(int32_t index) override;
  void Repaint() override { viewport()->update(); }

  void SetPictureWidth(int32_t width);
  void SetPictureHeight(int32_t height);
  void SetShowCheckBox(bool on);
  void SetShowTitle(bool on);
  void SetMultiRows(bool on);
  void SetGridColor(TColor color);
  void SetTitleColor(TColor color) { title_color_ = color; }

  const ThumbnailGridLayout& Layout() const { return layout_; }
  int32_t CurrentColumn() const { return current_column_; }
  int32_t CurrentRow() const { return current_row_; }
  // The cell's rectangle in viewport coordinates (scrolling applied).
  CellRect CellRectOf(int32_t column, int32_t row) const;
  const QString& TitleOf(int32_t index) const { return titles_.at(static_cast<size_t>(index)); }
  // How many thumbnails were decoded so far (each file once per device size).
  int32_t DecodeCount() const { return decode_count_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct Thumbnail {
    Bitmap32 picture;
    QString title;
  };
  int32_t FileCount() const { return static_cast<int32_t>(files_.size()); }
  bool HasItem(int32_t index) const { return index >= 0 && index < FileCount(); }
  void UpdateLayout();
  // Reloads the thumbnails for a new list or size; every item enabled.
  void LoadThumbnails();
  // The thumbnails of the listed files at the current device pixel ratio,
  // from the cache where they were decoded before.
  void FetchThumbnails();
  int32_t DeviceSide(int32_t side) const;
  Thumbnail MakeThumbnail(const std::string& path);
  void UpdateScrollBars();
  bool CellAt(QPoint point, int32_t& column, int32_t& row) const;
  // The grid's cell selection: raises OnSelectItem, makes the cell current.
  void SelectCell(int32_t column, int32_t row);
  void ScrollToCurrent();
  int32_t TopRow() const;
  int32_t LeftColumn() const;

  std::vector<std::string> files_;
  bool has_files_ = false;
  std::vector<QString> titles_;
  std::vector<const Bitmap32*> thumbnails_;
  // Per file and picture size in device pixels.
  std::map<std::tuple<std::string, int32_t, int32_t>, Thumbnail> cache_;
  double scale_ = 1.0;  // device pixels per layout pixel of the thumbnails and canvas
  // One check and one enabled flag per file (the design kept 1001; longer
  // lists would write pictures the user never saw as unchecked).
  std::vector<bool> checked_;
  std::vector<bool> enabled_;
  ThumbnailGridSettings settings_;
  ThumbnailGridLayout layout_;
  bool show_check_box_ = false;
  TColor grid_color_ = kClWindow;
  TColor title_color_ = kClWindowText;
  int32_t current_column_ = 0;
  int32_t current_row_ = 0;
  bool hand_cursor_ = false;
  int32_t decode_count_ = 0;
  Bitmap32 canvas_;
  Bitmap32 gray_;
  std::function<void(int32_t)> on_select_item_;
};

// TKVThumbnail2's creation and own properties (its Color is the grid's).
const FormClassBinding& ThumbnailGridBinding();

}  // namespace kv
