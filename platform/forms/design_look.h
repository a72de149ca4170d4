#pragma once

// Drawing and colour helpers shared by the designed windows' widgets: the
// system colours as Qt colours and the classic 3D edges.

#include <QColor>
#include <QPainter>
#include <QRect>

#include "config/controls/color_table.h"

namespace kv {

QColor ToQColor(TColor color);
QColor ToQColorRgb(uint32_t rgb);

// A 1-pixel-wide bevel around `rect`: raised lights the top and left edges
// and shades the bottom and right ones, lowered the opposite.
void DrawBevelEdge(QPainter& painter, const QRect& rect, bool raised);

// The standard push-button face over `rect`, and the sunken edge of a
// pressed button without pictures.
void DrawButtonFace(QPainter& painter, const QRect& rect);
void DrawSunkenEdge(QPainter& painter, const QRect& rect);

}  // namespace kv
