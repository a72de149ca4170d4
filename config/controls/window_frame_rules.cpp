/*
 * Resolves a window's six frame booleans into a border and caption state, and subtracts that
 * border's side and caption sizes from an outer size to give its client size.
 */
#include "config/controls/window_frame_rules.h"

#include <algorithm>

namespace kv {

WindowFrame ResolveWindowFrame(const FrameBooleans& b) {
  WindowFrame frame;
  // noFrame wins over sizeable.
  frame.border = b.noFrame    ? WindowFrame::Border::None
                 : b.sizeable ? WindowFrame::Border::Sizeable
                              : WindowFrame::Border::Single;
  frame.systemMenu = b.showButtons;
  frame.maximizeButton = b.maximizeButton;
  frame.minimizeButton = b.minimizeButton;
  frame.maximized = b.maximizeOnShow;
  return frame;
}

CaptionButtons VisibleCaptionButtons(const WindowFrame& frame) {
  // Without a border or a system menu no button shows, even when maximize or minimize was asked
  // for.
  if (frame.border == WindowFrame::Border::None || !frame.systemMenu) return {};
  return {true, frame.maximizeButton, frame.minimizeButton};
}

FrameMetrics MetricsOf(WindowFrame::Border border) {
  switch (border) {
    case WindowFrame::Border::None:
      return {0, 0};
    case WindowFrame::Border::Single:
      return {3, 19};
    case WindowFrame::Border::Sizeable:
      return {4, 19};
  }
  return {};
}

int32_t ClientWidthOf(int32_t outer_width, WindowFrame::Border border) {
  return std::max(0, outer_width - 2 * MetricsOf(border).side);
}

int32_t ClientHeightOf(int32_t outer_height, WindowFrame::Border border) {
  const FrameMetrics m = MetricsOf(border);
  // Single border, outer height 100: 100 - 2*3 - 19 = 75; sizes too small for the frame give 0.
  return std::max(0, outer_height - 2 * m.side - m.caption);
}

}  // namespace kv
