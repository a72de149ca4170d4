// Colours, fonts, captions, docking, frames and picture button states.
#include <gtest/gtest.h>

#include "config/controls/caption_text.h"
#include "config/controls/color_table.h"
#include "config/controls/dock_layout.h"
#include "config/controls/font_spec.h"
#include "config/controls/picture_button_state.h"
#include "config/controls/window_frame_rules.h"

namespace kv {
namespace {

// & makes the next character, upper-cased, the accelerator, and && is a literal ampersand. A
// trailing & gives no accelerator and is dropped from the shown text.
TEST(CaptionText, AcceleratorAndShownText) {
  EXPECT_EQ(AcceleratorOf("&Next"), 'N');
  EXPECT_EQ(AcceleratorOf("Ne&xt"), 'X');
  EXPECT_FALSE(AcceleratorOf("Fish && Chips"));
  EXPECT_EQ(AcceleratorOf("Fish && &Chips"), 'C');
  EXPECT_FALSE(AcceleratorOf("End&"));
  EXPECT_EQ(DisplayedCaption("Fish && &Chips"), "Fish & Chips");
  EXPECT_EQ(DisplayedCaption("End&"), "End");
}

TEST(DockLayout, TopBottomLeftRightThenClientEachInCreationOrder) {
  // Created: client, left, top A, bottom, top B, right, unaligned.
  std::vector<DockItem> items{
      {DockAlign::Client, {5, 5, 10, 10}}, {DockAlign::Left, {0, 0, 30, 5}},  {DockAlign::Top, {0, 0, 9, 20}},
      {DockAlign::Bottom, {0, 0, 9, 15}},  {DockAlign::Top, {0, 0, 9, 10}},   {DockAlign::Right, {0, 0, 40, 7}},
      {DockAlign::None, {7, 8, 9, 10}},
  };
  // Tops dock first, then bottoms, then left and right, then client. Top A takes y 0..20 and top B
  // y 20..30. The bottom takes y 85..100, leaving height 55 from y 30. Left takes x 0..30 and
  // right x 160..200, leaving the client x 30 with width 130.
  DockItems({0, 0, 200, 100}, items);
  EXPECT_EQ(items[2].bounds, (DockRect{0, 0, 200, 20}));     // first top
  EXPECT_EQ(items[4].bounds, (DockRect{0, 20, 200, 10}));    // second top below it
  EXPECT_EQ(items[3].bounds, (DockRect{0, 85, 200, 15}));    // bottom
  EXPECT_EQ(items[1].bounds, (DockRect{0, 30, 30, 55}));     // left between tops and bottom
  EXPECT_EQ(items[5].bounds, (DockRect{160, 30, 40, 55}));   // right
  EXPECT_EQ(items[0].bounds, (DockRect{30, 30, 130, 55}));   // client: the rest
  EXPECT_EQ(items[6].bounds, (DockRect{7, 8, 9, 10}));       // unaligned untouched

  // More than fits: sizes never go negative.
  std::vector<DockItem> crowded{{DockAlign::Top, {0, 0, 5, 80}}, {DockAlign::Top, {0, 0, 5, 80}},
                                {DockAlign::Client, {0, 0, 1, 1}}};
  // Two 80-high tops overrun the 100-high area, and the client height is clamped to 0 instead of
  // going negative.
  DockItems({0, 0, 50, 100}, crowded);
  EXPECT_EQ(crowded[2].bounds.height, 0);
  // Identifiers match regardless of case, and alCustom is not a recognised alignment.
  EXPECT_EQ(DockAlignFromIdentifier("ALCLIENT"), DockAlign::Client);
  EXPECT_FALSE(DockAlignFromIdentifier("alCustom"));
}

TEST(WindowFrameRules, BooleansToFrameAndVisibleButtons) {
  struct Case {
    FrameBooleans in;
    WindowFrame::Border border;
    CaptionButtons buttons;
  };
  const Case cases[] = {
      // Nothing set: fixed single border, caption without any button.
      {{}, WindowFrame::Border::Single, {}},
      {{.noFrame = true, .sizeable = true, .showButtons = true}, WindowFrame::Border::None, {}},
      {{.sizeable = true, .showButtons = true}, WindowFrame::Border::Sizeable, {true, false, false}},
      // Caption buttons only come with the system menu.
      {{.minimizeButton = true}, WindowFrame::Border::Single, {}},
      {{.showButtons = true, .maximizeButton = true, .minimizeButton = true},
       WindowFrame::Border::Single,
       {true, true, true}},
  };
  for (const Case& c : cases) {
    const WindowFrame frame = ResolveWindowFrame(c.in);
    EXPECT_EQ(frame.border, c.border);
    EXPECT_EQ(VisibleCaptionButtons(frame), c.buttons);
    EXPECT_EQ(frame.systemMenu, c.in.showButtons);
  }
  EXPECT_TRUE(ResolveWindowFrame({.maximizeOnShow = true}).maximized);
  // A single border takes 6 from the width (588 to 582) and 25 from the height (478 to 453). No
  // border takes nothing. A width of 4 with a sizeable border clamps to 0.
  EXPECT_EQ(ClientWidthOf(588, WindowFrame::Border::Single), 582);
  EXPECT_EQ(ClientHeightOf(478, WindowFrame::Border::Single), 453);
  EXPECT_EQ(ClientHeightOf(478, WindowFrame::Border::None), 478);
  EXPECT_EQ(ClientWidthOf(4, WindowFrame::Border::Sizeable), 0);
}

TEST(PictureButtonState, FaceByStateAndPictures) {
  constexpr ButtonPictures none{};
  constexpr ButtonPictures up_only{.up = true};
  constexpr ButtonPictures all{true, true, true, true};
  const ButtonState idle{};
  const ButtonState over{.mouseInControl = true};
  const ButtonState pressed{.mouseInControl = true, .pressed = true};
  const ButtonState dragged_off{.pressed = true};
  const ButtonState latched{.down = true};
  // Every other flag is set here, so the cases show that a disabled button ignores them.
  const ButtonState disabled{.enabled = false, .mouseInControl = true, .pressed = true, .down = true};
  struct Case {
    ButtonState state;
    ButtonPictures pictures;
    ButtonFace face;
  };
  const Case cases[] = {
      {idle, none, ButtonFace::StandardFace},       {over, none, ButtonFace::StandardFace},
      {pressed, none, ButtonFace::SunkenEdge},      {latched, none, ButtonFace::SunkenEdge},
      {disabled, none, ButtonFace::StandardFace},   {idle, up_only, ButtonFace::UpPicture},
      {over, up_only, ButtonFace::UpPicture},       {pressed, up_only, ButtonFace::UpPicture},
      {disabled, up_only, ButtonFace::StandardFace}, {idle, all, ButtonFace::UpPicture},
      {over, all, ButtonFace::OverPicture},         {pressed, all, ButtonFace::DownPicture},
      {dragged_off, all, ButtonFace::UpPicture},    {latched, all, ButtonFace::DownPicture},
      {disabled, all, ButtonFace::DisablePicture},
  };
  // Without pictures, only pressed or latched buttons sink. With only an up picture, every enabled
  // state shows it. With all pictures, a button pressed and then dragged off shows the up picture,
  // because the mouse has left.
  for (const Case& c : cases) EXPECT_EQ(ChooseButtonFace(c.state, c.pictures), c.face);
  // A disabled button draws no caption even when passed true.
  EXPECT_FALSE(DrawsCaption(disabled, true));
  EXPECT_TRUE(DrawsCaption(idle, true));
}

TEST(PictureButtonState, CaptionCentredWithTruncatingDivision) {
  // (75 - 30) / 2 gives 22 and (25 - 13) / 2 gives 6.
  EXPECT_EQ(CentredCaptionOrigin(75, 25, 30, 13).x, 22);
  EXPECT_EQ(CentredCaptionOrigin(75, 25, 30, 13).y, 6);
  // Wider than the button: toward zero, not down.
  EXPECT_EQ(CentredCaptionOrigin(20, 10, 25, 13).x, -2);
  // (10 - 13) / 2 is -1.5 and truncates to -1.
  EXPECT_EQ(CentredCaptionOrigin(20, 10, 25, 13).y, -1);
}

}  // namespace
}  // namespace kv
