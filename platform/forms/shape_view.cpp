#include "platform/forms/shape_view.h"

#include <QPainter>
#include <algorithm>

namespace kv {

ShapeView::ShapeView(QWidget* parent) : ClickSource<QWidget>(parent) { resize(65, 65); }

void ShapeView::SetKind(Kind kind) {
  kind_ = kind;
  update();
}

void ShapeView::SetBrush(const QColor& color, Qt::BrushStyle style) {
  brush_color_ = color;
  brush_style_ = style;
  update();
}

void ShapeView::SetPen(const QColor& color, int32_t width, Qt::PenStyle style) {
  pen_color_ = color;
  pen_width_ = std::max(0, width);
  pen_style_ = style;
  update();
}

void ShapeView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The outline of a w-pixel pen lies inside the control: its box starts at
  // w / 2 and is w - 1 smaller than the control.
  int32_t x = pen_width_ / 2;
  int32_t y = x;
  int32_t w = width() - pen_width_ + 1;
  int32_t h = height() - pen_width_ + 1;
  if (pen_width_ == 0) {
    --w;
    --h;
  }
  const int32_t s = std::min(w, h);
  if (kind_ == Kind::Square || kind_ == Kind::RoundSquare || kind_ == Kind::Circle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  QPen pen(pen_color_, std::max(1, pen_width_), pen_style_);
  if (pen_width_ == 0) pen.setStyle(Qt::NoPen);
  painter.setPen(pen);
  painter.setBrush(QBrush(brush_color_, brush_style_));
  // Outline coordinates run through pixel centres: the box covers x ... x + w - 1.
  const QRectF box(x, y, std::max(0, w - 1), std::max(0, h - 1));
  switch (kind_) {
    case Kind::Rectangle:
    case Kind::Square:
      painter.drawRect(box);
      break;
    case Kind::RoundRect:
    case Kind::RoundSquare:
      painter.drawRoundedRect(box, s / 8.0, s / 8.0);
      break;
    case Kind::Ellipse:
    case Kind::Circle:
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawEllipse(box);
      break;
  }
}

}  // namespace kv
