#pragma once

// What the picture button paints: the face chosen from its state and the
// pictures it has, and where its caption goes.

#include <cstdint>

namespace kv {

enum class ButtonFace {
  UpPicture,
  DownPicture,
  OverPicture,
  DisablePicture,
  StandardFace,  // a standard push-button face over the client area
  SunkenEdge,    // a sunken edge around the client area
};

struct ButtonState {
  bool enabled = true;
  bool mouseInControl = false;
  bool pressed = false;
  bool down = false;
};

struct ButtonPictures {
  bool up = false;
  bool down = false;
  bool over = false;
  bool disable = false;
};

enum class ButtonVisualState { Up, Over, Pressed, Disabled };

// Over when the pointer is on the button and it is not pressed; pressed
// when the pointer is on it while pressed, or whenever Down; up otherwise.
ButtonVisualState VisualStateOf(const ButtonState& state);

ButtonFace ChooseButtonFace(const ButtonState& state, const ButtonPictures& pictures);

// The caption is drawn only on an enabled button with ShowCaption.
inline bool DrawsCaption(const ButtonState& state, bool show_caption) { return state.enabled && show_caption; }

struct CaptionOrigin {
  int32_t x = 0;
  int32_t y = 0;
};
// Centred, each axis divided by 2 truncating toward zero.
CaptionOrigin CentredCaptionOrigin(int32_t width, int32_t height, int32_t text_width, int32_t text_height);

}  // namespace kv
