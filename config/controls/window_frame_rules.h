#pragma once

// How a designed window is framed: the six booleans of its definition
// resolved to a border, caption buttons and state, and the client size that
// an outer size leaves inside that frame.

#include <cstdint>

namespace kv {

// A designed window's frame, resolved from its six booleans.
struct WindowFrame {
  enum class Border { None, Single, Sizeable };
  Border border = Border::Single;
  bool systemMenu = false;
  bool maximizeButton = false;
  bool minimizeButton = false;
  bool maximized = false;
};

struct FrameBooleans {
  bool noFrame = false;
  bool sizeable = false;
  bool showButtons = false;
  bool maximizeButton = false;
  bool minimizeButton = false;
  bool maximizeOnShow = false;
};

// Border none when noFrame, else sizeable when sizeable, else single; the
// caption's button set holds what the booleans ask for (the platform shows
// the maximize and minimize buttons only together with the system menu).
WindowFrame ResolveWindowFrame(const FrameBooleans& booleans);

// The caption buttons the platform actually shows for a frame.
struct CaptionButtons {
  bool close = false;
  bool maximize = false;
  bool minimize = false;
  bool operator==(const CaptionButtons&) const = default;
};
CaptionButtons VisibleCaptionButtons(const WindowFrame& frame);

// Frame metrics of the design's desktop: a window's Width and Height include
// the border on each side and, with a border, the caption.
struct FrameMetrics {
  int32_t side = 0;     // each of left, right, bottom (and the top border)
  int32_t caption = 0;  // caption height below the top border
};
FrameMetrics MetricsOf(WindowFrame::Border border);
int32_t ClientWidthOf(int32_t outer_width, WindowFrame::Border border);
int32_t ClientHeightOf(int32_t outer_height, WindowFrame::Border border);

}  // namespace kv
