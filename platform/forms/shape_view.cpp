/*
 * Paints a filled, outlined rectangle, square, rounded box, ellipse or circle, and maps the form's
 * Shape, Brush and Pen properties onto it. Each setter stores its value and schedules a repaint.
 * paintEvent works out the box from the control size and the pen width on every paint, so a resize
 * needs no extra call.
 */
#include "platform/forms/shape_view.h"

#include <QPainter>
#include <algorithm>

#include "platform/forms/design_look.h"
#include "platform/forms/property_choices.h"

namespace kv {

// A new shape starts 65 pixels square until form properties size it.
ShapeView::ShapeView(QWidget* parent) : ClickSource<QWidget>(parent) { resize(65, 65); }

void ShapeView::SetKind(Kind kind) {
  kind_ = kind;
  update();
}

void ShapeView::SetBrushColor(const QColor& color) {
  brush_color_ = color;
  update();
}

void ShapeView::SetBrushStyle(Qt::BrushStyle style) {
  brush_style_ = style;
  update();
}

void ShapeView::SetPenColor(const QColor& color) {
  pen_color_ = color;
  update();
}

void ShapeView::SetPenWidth(int32_t width) {
  // A negative width becomes 0, which paintEvent draws with no outline.
  pen_width_ = std::max(0, width);
  update();
}

void ShapeView::SetPenStyle(Qt::PenStyle style) {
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
  // With a 65-wide control, pen 1 gives x 0 and w 65, and pen 4 gives x 2 and w 62. Pen 0 gives w
  // 66 and then 65 here, the same box as pen 1, drawn without an outline.
  if (pen_width_ == 0) {
    --w;
    --h;
  }
  const int32_t s = std::min(w, h);
  // Square kinds use the shorter side and centre it: a 100x60 control with pen 1 gives s 60 and
  // shifts x by 20.
  if (kind_ == Kind::Square || kind_ == Kind::RoundSquare || kind_ == Kind::Circle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  // The Qt pen is at least 1 wide so that it stays valid; a width of 0 then hides the outline with
  // NoPen.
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
      // The corner radius is one eighth of the shorter side: s 64 gives 8.
      painter.drawRoundedRect(box, s / 8.0, s / 8.0);
      break;
    case Kind::Ellipse:
    case Kind::Circle:
      // Only ellipses are antialiased, so straight edges stay on whole pixels.
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawEllipse(box);
      break;
  }
}

const FormClassBinding& ShapeBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new ShapeView(parent); },
      .setters =
          {
              {"Shape",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // Each name the Shape property may hold is paired with a kind, and Choose picks
                 // the pair by the property's value.
                 static constexpr std::array<std::pair<std::string_view, ShapeView::Kind>, 6> kKinds{{
                     {"stRectangle", ShapeView::Kind::Rectangle},
                     {"stSquare", ShapeView::Kind::Square},
                     {"stRoundRect", ShapeView::Kind::RoundRect},
                     {"stRoundSquare", ShapeView::Kind::RoundSquare},
                     {"stEllipse", ShapeView::Kind::Ellipse},
                     {"stCircle", ShapeView::Kind::Circle},
                 }};
                 As<ShapeView>(w).SetKind(Choose(p, kKinds));
               }},
              {"Brush.Color",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ShapeView>(w).SetBrushColor(ToQColor(ColorValue(p))); }},
              {"Brush.Style",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 static constexpr std::array<std::pair<std::string_view, Qt::BrushStyle>, 8> kStyles{{
                     {"bsSolid", Qt::SolidPattern},
                     {"bsClear", Qt::NoBrush},
                     {"bsHorizontal", Qt::HorPattern},
                     {"bsVertical", Qt::VerPattern},
                     {"bsFDiagonal", Qt::FDiagPattern},
                     {"bsBDiagonal", Qt::BDiagPattern},
                     {"bsCross", Qt::CrossPattern},
                     {"bsDiagCross", Qt::DiagCrossPattern},
                 }};
                 As<ShapeView>(w).SetBrushStyle(Choose(p, kStyles));
               }},
              {"Pen.Color",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ShapeView>(w).SetPenColor(ToQColor(ColorValue(p))); }},
              {"Pen.Width",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<ShapeView>(w).SetPenWidth(IntegerValue(p)); }},
              {"Pen.Style",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // psInsideFrame draws as a solid line, since paintEvent already keeps every
                 // outline inside the control.
                 static constexpr std::array<std::pair<std::string_view, Qt::PenStyle>, 7> kStyles{{
                     {"psSolid", Qt::SolidLine},
                     {"psDash", Qt::DashLine},
                     {"psDot", Qt::DotLine},
                     {"psDashDot", Qt::DashDotLine},
                     {"psDashDotDot", Qt::DashDotDotLine},
                     {"psClear", Qt::NoPen},
                     {"psInsideFrame", Qt::SolidLine},
                 }};
                 As<ShapeView>(w).SetPenStyle(Choose(p, kStyles));
               }},
          },
      .clicks = OwnClicks<ShapeView>,
  };
  return binding;
}

}  // namespace kv
