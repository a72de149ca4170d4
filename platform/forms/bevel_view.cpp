/*
 * Paints the bevel control and binds its form properties. paintEvent draws one-pixel lines in the
 * button highlight and shadow colours according to kind_. raised_ swaps which colour goes top-left
 * and which goes bottom-right. BevelBinding creates the view, maps the Shape identifiers to Kind,
 * and sets raised only when Style names bsRaised.
 */
#include "platform/forms/bevel_view.h"

#include <QPainter>

#include "platform/forms/design_look.h"
#include "platform/forms/property_choices.h"

namespace kv {
namespace {

// First colour on the top and left, second on the bottom and right, of the
// outline through (left, top) and (right, bottom), both included.
void BevelRect(QPainter& p, int left, int top, int right, int bottom, const QColor& first, const QColor& second) {
  // Each edge is a one-pixel fillRect. The right and bottom edges are drawn last and so take the
  // shared corners: for (0,0)-(9,9), the pixels (9,0) and (0,9) get second.
  p.fillRect(QRect(left, top, 1, bottom - top + 1), first);
  p.fillRect(QRect(left, top, right - left + 1, 1), first);
  p.fillRect(QRect(right, top, 1, bottom - top + 1), second);
  p.fillRect(QRect(left, bottom, right - left + 1, 1), second);
}

}  // namespace

BevelView::BevelView(QWidget* parent) : ClickSource<QWidget>(parent) { resize(50, 50); }

void BevelView::SetKind(Kind kind) {
  kind_ = kind;
  update();
}

void BevelView::SetRaised(bool raised) {
  raised_ = raised;
  update();
}

void BevelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor shadow = ToQColor(kClBtnShadow);
  const QColor light = ToQColor(kClBtnHighlight);
  // Lowered, the default, puts the shadow top-left and the highlight bottom-right; raised swaps
  // them.
  const QColor& first = raised_ ? light : shadow;
  const QColor& second = raised_ ? shadow : light;
  const int w = width();
  const int h = height();
  switch (kind_) {
    case Kind::Box:
      BevelRect(p, 0, 0, w - 1, h - 1, first, second);
      break;
    case Kind::Frame:
      // A frame is two outlines offset by one pixel. The lower-right one is entirely second; the
      // upper-left one is drawn after it in first and covers it where they overlap.
      BevelRect(p, 1, 1, w - 1, h - 1, second, second);
      BevelRect(p, 0, 0, w - 2, h - 2, first, first);
      break;
    case Kind::TopLine:
      p.fillRect(QRect(0, 0, w, 1), first);
      p.fillRect(QRect(0, 1, w, 1), second);
      break;
    case Kind::BottomLine:
      // The bottom and right lines sit in the last two pixel rows or columns, mirroring the top
      // and left lines.
      p.fillRect(QRect(0, h - 2, w, 1), first);
      p.fillRect(QRect(0, h - 1, w, 1), second);
      break;
    case Kind::LeftLine:
      p.fillRect(QRect(0, 0, 1, h), first);
      p.fillRect(QRect(1, 0, 1, h), second);
      break;
    case Kind::RightLine:
      p.fillRect(QRect(w - 2, 0, 1, h), first);
      p.fillRect(QRect(w - 1, 0, 1, h), second);
      break;
    case Kind::Spacer:
      break;
  }
}

const FormClassBinding& BevelBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new BevelView(parent); },
      .setters =
          {
              {"Shape",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 static constexpr std::array<std::pair<std::string_view, BevelView::Kind>, 7> kKinds{{
                     {"bsBox", BevelView::Kind::Box},
                     {"bsFrame", BevelView::Kind::Frame},
                     {"bsTopLine", BevelView::Kind::TopLine},
                     {"bsBottomLine", BevelView::Kind::BottomLine},
                     {"bsLeftLine", BevelView::Kind::LeftLine},
                     {"bsRightLine", BevelView::Kind::RightLine},
                     {"bsSpacer", BevelView::Kind::Spacer},
                 }};
                 As<BevelView>(w).SetKind(Choose(p, kKinds));
               }},
              {"Style",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // Any Style other than bsRaised sets raised_ to false.
                 As<BevelView>(w).SetRaised(SameText(IdentifierValue(p), "bsRaised"));
               }},
          },
      .clicks = OwnClicks<BevelView>,
  };
  return binding;
}

}  // namespace kv
