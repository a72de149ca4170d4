/*
 * Picks a picture button's face from its state and the pictures it has, falling back to standard
 * drawing, and centres its caption.
 */
#include "config/controls/picture_button_state.h"

namespace kv {

ButtonVisualState VisualStateOf(const ButtonState& s) {
  // Disabled outranks Down and hover.
  if (!s.enabled) return ButtonVisualState::Disabled;
  if (s.down || (s.mouseInControl && s.pressed)) return ButtonVisualState::Pressed;
  if (s.mouseInControl) return ButtonVisualState::Over;
  return ButtonVisualState::Up;
}

ButtonFace ChooseButtonFace(const ButtonState& state, const ButtonPictures& p) {
  switch (VisualStateOf(state)) {
    case ButtonVisualState::Disabled:
      return p.disable ? ButtonFace::DisablePicture : ButtonFace::StandardFace;
    case ButtonVisualState::Pressed:
      // Without a down picture, a pressed button reuses the up picture; only with neither does it
      // get a sunken edge.
      return p.down ? ButtonFace::DownPicture : p.up ? ButtonFace::UpPicture : ButtonFace::SunkenEdge;
    case ButtonVisualState::Over:
      return p.over ? ButtonFace::OverPicture : p.up ? ButtonFace::UpPicture : ButtonFace::StandardFace;
    case ButtonVisualState::Up:
      break;
  }
  return p.up ? ButtonFace::UpPicture : ButtonFace::StandardFace;
}

CaptionOrigin CentredCaptionOrigin(int32_t width, int32_t height, int32_t text_width, int32_t text_height) {
  // Negative when the text is larger than the button: a width of 10 with text 15 wide gives -2.
  return {(width - text_width) / 2, (height - text_height) / 2};
}

}  // namespace kv
