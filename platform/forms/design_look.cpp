/*
 * Turns the form's colour values into Qt colours and paints the classic one-pixel 3D edges by
 * filling single-pixel-wide rectangles. ToQColor resolves a TColor through ColorToRgb first, so
 * system colours such as the button face come out as plain RGB. DrawSunkenEdge draws a lowered
 * bevel and then darkens the inner top-left line; DrawButtonFace fills the face and draws both of
 * its rings itself.
 */
#include "platform/forms/design_look.h"

namespace kv {

// QColor::fromRgb reads the top byte of a QRgb as alpha, so it is set to make the colour opaque.
QColor ToQColorRgb(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb)); }

QColor ToQColor(TColor color) { return ToQColorRgb(ColorToRgb(color)); }

void DrawBevelEdge(QPainter& painter, const QRect& r, bool raised) {
  if (r.width() <= 0 || r.height() <= 0) return;
  const QColor light = ToQColor(kClBtnHighlight);
  const QColor dark = ToQColor(kClBtnShadow);
  const QColor& top_left = raised ? light : dark;
  const QColor& bottom_right = raised ? dark : light;
  // In a 1-pixel-tall rectangle the top and bottom rows coincide, so the bottom-right colour,
  // drawn later, wins.
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), top_left);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), top_left);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottom_right);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottom_right);
}

void DrawButtonFace(QPainter& painter, const QRect& r) {
  painter.fillRect(r, ToQColor(kClBtnFace));
  // Outer: light top-left, dark-shadow bottom-right; inner: 3D light, shadow.
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), ToQColor(kClBtnHighlight));
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), ToQColor(kClBtnHighlight));
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), ToQColor(kCl3DDkShadow));
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), ToQColor(kCl3DDkShadow));
  const QRect inner = r.adjusted(1, 1, -1, -1);
  if (inner.width() <= 0 || inner.height() <= 0) return;
  painter.fillRect(QRect(inner.left(), inner.bottom(), inner.width(), 1), ToQColor(kClBtnShadow));
  painter.fillRect(QRect(inner.right(), inner.top(), 1, inner.height()), ToQColor(kClBtnShadow));
}

void DrawSunkenEdge(QPainter& painter, const QRect& r) {
  DrawBevelEdge(painter, r, false);
  const QRect inner = r.adjusted(1, 1, -1, -1);
  if (inner.width() <= 0 || inner.height() <= 0) return;
  painter.fillRect(QRect(inner.left(), inner.top(), inner.width(), 1), ToQColor(kCl3DDkShadow));
  painter.fillRect(QRect(inner.left(), inner.top(), 1, inner.height()), ToQColor(kCl3DDkShadow));
}

}  // namespace kv
