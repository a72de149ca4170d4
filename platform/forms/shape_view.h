#pragma once

// The shape control (TShape, TMyShape): a rectangle, square, rounded
// rectangle or square, ellipse or circle drawn with a pen and a brush.

#include <QColor>
#include <QWidget>

#include "platform/forms/click_source.h"
#include "platform/forms/form_class_binding.h"

namespace kv {

class ShapeView : public ClickSource<QWidget> {
 public:
  enum class Kind { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };
  explicit ShapeView(QWidget* parent = nullptr);

  void SetKind(Kind kind);
  void SetBrushColor(const QColor& color);
  void SetBrushStyle(Qt::BrushStyle style);
  void SetPenColor(const QColor& color);
  void SetPenWidth(int32_t width);
  void SetPenStyle(Qt::PenStyle style);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_ = Kind::Rectangle;
  QColor brush_color_ = Qt::white;
  Qt::BrushStyle brush_style_ = Qt::SolidPattern;
  QColor pen_color_ = Qt::black;
  int32_t pen_width_ = 1;
  Qt::PenStyle pen_style_ = Qt::SolidLine;
};

// TShape's and TMyShape's creation and own properties.
const FormClassBinding& ShapeBinding();

}  // namespace kv
