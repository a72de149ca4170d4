#include "platform/forms/panel_view.h"

#include <QPainter>
#include <algorithm>

#include "platform/forms/design_look.h"

namespace kv {

PanelView::PanelView(QWidget* parent) : ClickSource<QWidget>(parent) {
  setAutoFillBackground(true);
  resize(185, 41);
}

void PanelView::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void PanelView::SetBevelOuter(Bevel bevel) {
  outer_ = bevel;
  update();
}

void PanelView::SetBevelInner(Bevel bevel) {
  inner_ = bevel;
  update();
}

void PanelView::SetBevelWidth(int32_t width) {
  bevel_width_ = std::max(1, width);
  update();
}

void PanelView::SetBorderWidth(int32_t width) {
  border_width_ = std::max(0, width);
  update();
}

void PanelView::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

QRect PanelView::InnerRect() const {
  int32_t inset = border_width_;
  if (outer_ != Bevel::None) inset += bevel_width_;
  if (inner_ != Bevel::None) inset += bevel_width_;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void PanelView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  auto draw_bevel = [&](Bevel bevel) {
    if (bevel == Bevel::None) return;
    for (int32_t i = 0; i < bevel_width_; ++i) {
      DrawBevelEdge(painter, r, bevel != Bevel::Lowered);
      r.adjust(1, 1, -1, -1);
    }
  };
  draw_bevel(outer_);
  r.adjust(border_width_, border_width_, -border_width_, -border_width_);
  draw_bevel(inner_);
  if (caption_.isEmpty()) return;
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(r, static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine, caption_);
}

}  // namespace kv
