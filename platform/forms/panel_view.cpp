/*
 * Paints the panel control and gives its docked children the area inside its frame. Each setter
 * stores a value and schedules a repaint. paintEvent draws the outer bevel, skips the border
 * width, draws the inner bevel and then the caption in what is left. InnerRect computes the same
 * inset for docking. The caption arrives already converted for display, because the Caption setter
 * applies DisplayedCaption.
 */
#include "platform/forms/panel_view.h"

#include <QPainter>
#include <algorithm>

#include "config/controls/caption_text.h"
#include "platform/forms/design_look.h"
#include "platform/forms/property_choices.h"

namespace kv {

PanelView::PanelView(QWidget* parent) : ClickSource<QWidget>(parent) {
  // The background is filled from the palette, because paintEvent draws only the bevels and the
  // caption.
  setAutoFillBackground(true);
  // The fallback size when the text gives none.
  resize(185, 41);
}

void PanelView::SetShowCaption(bool on) {
  show_caption_ = on;
  update();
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
  // At least one pixel: 0 or a negative width becomes 1.
  bevel_width_ = std::max(1, width);
  update();
}

void PanelView::SetBorderWidth(int32_t width) {
  // A negative border becomes 0.
  border_width_ = std::max(0, width);
  update();
}

void PanelView::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

QRect PanelView::InnerRect() const {
  int32_t inset = border_width_;
  // Matches paintEvent's insets. With border 2, bevel width 3 and both bevels drawn, each side is
  // inset by 8.
  if (outer_ != Bevel::None) inset += bevel_width_;
  if (inner_ != Bevel::None) inset += bevel_width_;
  return rect().adjusted(inset, inset, -inset, -inset);
}

void PanelView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  // Each pass draws a one-pixel edge and shrinks r, so a bevel of width 3 gives three nested
  // edges.
  auto draw_bevel = [&](Bevel bevel) {
    if (bevel == Bevel::None) return;
    for (int32_t i = 0; i < bevel_width_; ++i) {
      DrawBevelEdge(painter, r, bevel != Bevel::Lowered);
      r.adjust(1, 1, -1, -1);
    }
  };
  draw_bevel(outer_);
  // The border is only skipped; it shows the filled background.
  r.adjust(border_width_, border_width_, -border_width_, -border_width_);
  draw_bevel(inner_);
  // r is now the same area InnerRect returns. The caption is drawn as a single line there, centred
  // vertically, with the chosen horizontal alignment.
  if (caption_.isEmpty() || !show_caption_) return;
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(r, static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine, caption_);
}

namespace {

// Maps the four bevel identifiers. Any other identifier throws through Choose.
PanelView::Bevel BevelOf(const FormProperty& p) {
  static constexpr std::array<std::pair<std::string_view, PanelView::Bevel>, 4> kBevels{{
      {"bvNone", PanelView::Bevel::None},
      {"bvLowered", PanelView::Bevel::Lowered},
      {"bvRaised", PanelView::Bevel::Raised},
      {"bvSpace", PanelView::Bevel::Space},
  }};
  return Choose(p, kBevels);
}

}  // namespace

const FormClassBinding& PanelBinding() {
  // dockArea hands InnerRect to the DockHost, so aligned children fill only the area inside the
  // bevels and border.
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new PanelView(parent); },
      .setters =
          {
              {"Caption",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // Converted for display here, so the panel stores and paints the displayed
                 // caption.
                 As<PanelView>(w).SetCaption(ToQString(DisplayedCaption(StringValue(p))));
               }},
              {"ShowCaption",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<PanelView>(w).SetShowCaption(BooleanValue(p)); }},
              {"BevelInner", [](QWidget& w, const FormProperty& p, FormBuild&) { As<PanelView>(w).SetBevelInner(BevelOf(p)); }},
              {"BevelOuter", [](QWidget& w, const FormProperty& p, FormBuild&) { As<PanelView>(w).SetBevelOuter(BevelOf(p)); }},
              {"BevelWidth",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<PanelView>(w).SetBevelWidth(IntegerValue(p)); }},
              {"BorderWidth",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<PanelView>(w).SetBorderWidth(IntegerValue(p)); }},
              {"Alignment",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 As<PanelView>(w).SetAlignment(HorizontalAlignmentOf(p));
               }},
          },
      .clicks = OwnClicks<PanelView>,
      .dockArea = [](const QWidget& w) { return static_cast<const PanelView&>(w).InnerRect(); },
  };
  return binding;
}

}  // namespace kv
