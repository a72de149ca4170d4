#pragma once

// A control's font as a form text describes it (Font.Name, Font.Height,
// Font.Size, Font.Style, Font.Color), independent of any toolkit.

#include <cstdint>
#include <string>

#include "config/controls/color_table.h"

namespace kv {

struct FontSpec {
  std::string name = "MS Sans Serif";  // Windows-1252
  // Windows height: negative = character height in pixels, positive = cell
  // height (character plus internal leading).
  int32_t height = -11;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  TColor color = kClWindowText;

  bool operator==(const FontSpec&) const = default;
};

// Screen resolution the designs are drawn for (points to pixels).
inline constexpr int32_t kDesignPixelsPerInch = 96;

// The em height in pixels the toolkit should use: -height for a negative
// height; a positive cell height loses the usual internal leading (1/8).
int32_t FontPixelSize(const FontSpec& font);

}  // namespace kv
