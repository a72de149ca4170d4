#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/bitmap32.h"

namespace kv {

// Small text on a dark box, as screensaver hacks draw their frame rate: a
// 5 x 7 pixel font (digits, letters, ".", ":", "%", blank; other characters
// draw as blanks), every pixel `scale` x `scale`.
struct OverlayText {
  std::vector<std::string> lines;
  int32_t scale = 1;
};

// The size of the box the text takes, margin included.
int32_t OverlayWidth(const OverlayText& text);
int32_t OverlayHeight(const OverlayText& text);

// Draws the box with its top-left corner at (x, y) of `target`, clipped to it.
void DrawOverlay(Bitmap32& target, int32_t x, int32_t y, const OverlayText& text);

}  // namespace kv
