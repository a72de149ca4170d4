// The picture button under a real pointer: pictures by state, latching,
// auto-repeat and the accelerator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <memory>

#include "platform/forms/designed_form_window.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/qt_designed_window_factory.h"
#include "tests/forms_qt/forms_fixture.h"

namespace kv {
namespace {

using test::BitmapPicture;
using test::Bool;
using test::Int;
using test::Object;
using test::ScreenPixel;
using test::Str;

// The four state colours differ from each other and from the window, so one pixel is enough to
// tell which picture is drawn. They are 0xRRGGBB values, as ScreenPixel returns them.
constexpr uint32_t kUp = 0xC00000;
constexpr uint32_t kOver = 0x00C000;
constexpr uint32_t kDown = 0x0000C0;
constexpr uint32_t kDisable = 0x808080;
constexpr uint32_t kWindow = 0xFFFFFF;

// A 40 x 30 picture of one colour with a 1-pixel magenta border: the
// bottom-left colour, transparent when drawn with transparency.
Bitmap32 FramedPicture(uint32_t rgb, int32_t width = 40, int32_t height = 30) {
  // The fill runs from 1 to size - 2, so a 40 x 30 picture gets a 38 x 28 fill, and column 0 and
  // row 29 stay magenta.
  Bitmap32 picture(width, height, 0xFFFF00FFu);
  for (int32_t y = 1; y < height - 1; ++y) {
    for (int32_t x = 1; x < width - 1; ++x) picture.SetPixel(x, y, 0xFF000000u | rgb);
  }
  return picture;
}

// Builds a 200 x 120 white TfmKVConfigWindow whose one control is a TMyButton at (20, 20). It
// shows the window at (100, 100) and parks the pointer at (190, 110), outside the button.
struct ButtonWindow {
  std::unique_ptr<DesignedWindow> window;
  PictureButton* button = nullptr;
  QDialog* dialog = nullptr;

  explicit ButtonWindow(std::vector<FormProperty> button_properties) {
    QtDesignedWindowFactory factory;
    button_properties.push_back(Int("Left", 20));
    button_properties.push_back(Int("Top", 20));
    window = factory.Create(Object("W", "TfmKVConfigWindow",
                                   {Int("ClientWidth", 200), Int("ClientHeight", 120), test::Ident("Color", "clWhite")},
                                   {Object("Btn", "TMyButton", std::move(button_properties))}));
    // Both casts rely on the factory returning a QtDesignedWindow and on the button being
    // Controls()[0], the window's only child.
    dialog = &static_cast<QtDesignedWindow&>(*window).Dialog();
    button = static_cast<PictureButton*>(static_cast<FormControl*>(window->Controls()[0])->Widget());
    dialog->move(100, 100);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Start with the pointer away from the button.
    QCursor::setPos(dialog->mapToGlobal(QPoint(190, 110)));
    // The wait lets the pointer move be handled before the test reads any state.
    QTest::qWait(50);
  }
  ~ButtonWindow() { dialog->hide(); }
  // Centre samples (20, 15) inside a 40 x 30 picture. Corner samples (0, 29), its bottom-left
  // border pixel.
  uint32_t Centre() const { return ScreenPixel(dialog, button->x() + 20, button->y() + 15); }
  uint32_t Corner() const { return ScreenPixel(dialog, button->x(), button->y() + 29); }
  // Moves the pointer to the button's centre and waits 30 ms, so hover can take effect before the
  // next check.
  void MoveOver() {
    QTest::mouseMove(button, QPoint(20, 15));
    QTest::qWait(30);
  }
};

// All four state pictures, each stored under its state's .Data property.
std::vector<FormProperty> AllPictures() {
  return {BitmapPicture("ButtonUp.Data", FramedPicture(kUp)), BitmapPicture("ButtonOver.Data", FramedPicture(kOver)),
          BitmapPicture("ButtonDown.Data", FramedPicture(kDown)),
          BitmapPicture("ButtonDisable.Data", FramedPicture(kDisable))};
}

TEST(PictureButton, PictureOfEachStateUnderThePointer) {
  ButtonWindow w(AllPictures());
  EXPECT_EQ(w.button->size(), QSize(40, 30));  // AutoSize from the up picture
  EXPECT_EQ(w.Centre(), kUp);
  // Transparent by default: the bitmap's bottom-left colour shows the window.
  EXPECT_EQ(w.Corner(), kWindow);

  w.MoveOver();
  EXPECT_TRUE(w.button->MouseInControl());
  EXPECT_EQ(w.Centre(), kOver);
  QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_EQ(w.Centre(), kDown);
  // Dragged off while pressed: up; back on: pressed again.
  QTest::mouseMove(w.button, QPoint(150, 15));
  QTest::qWait(30);
  EXPECT_EQ(w.Centre(), kUp);
  QTest::mouseMove(w.button, QPoint(20, 15));
  QTest::qWait(30);
  EXPECT_EQ(w.Centre(), kDown);
  QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_EQ(w.Centre(), kOver);

  w.button->setEnabled(false);
  EXPECT_EQ(w.Centre(), kDisable);
  // With transparency off, the border's magenta shows at the corner instead of the window's white.
  w.button->SetTransparent(false);
  EXPECT_EQ(w.Corner(), 0xFF00FFu);
}

// With only the up picture, hover and press keep showing it, while disabled falls back to the
// standard face, 0xF0F0F0. With no pictures the button keeps its designed 60 x 24 size, shows the
// standard face, and shows the sunken edge while pressed.
TEST(PictureButton, MissingPicturesFallBack) {
  {
    ButtonWindow only_up({BitmapPicture("ButtonUp.Data", FramedPicture(kUp))});
    only_up.MoveOver();
    EXPECT_EQ(only_up.Centre(), kUp);
    QTest::mousePress(only_up.button, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(only_up.Centre(), kUp);
    QTest::mouseRelease(only_up.button, Qt::LeftButton, {}, QPoint(20, 15));
    only_up.button->setEnabled(false);
    EXPECT_EQ(only_up.Centre(), 0xF0F0F0u);  // the standard face
    EXPECT_EQ(only_up.button->CurrentFace(), ButtonFace::StandardFace);
  }
  ButtonWindow none({Int("Width", 60), Int("Height", 24)});
  EXPECT_EQ(none.button->size(), QSize(60, 24));
  EXPECT_EQ(none.button->CurrentFace(), ButtonFace::StandardFace);
  EXPECT_EQ(ScreenPixel(none.dialog, none.button->x() + 30, none.button->y() + 12), 0xF0F0F0u);
  QTest::mousePress(none.button, Qt::LeftButton, {}, QPoint(30, 12));
  EXPECT_EQ(none.button->CurrentFace(), ButtonFace::SunkenEdge);
  // The sunken edge's shadow on the top-left corner.
  EXPECT_EQ(ScreenPixel(none.dialog, none.button->x(), none.button->y()), 0xA0A0A0u);
  QTest::mouseRelease(none.button, Qt::LeftButton, {}, QPoint(30, 12));
}

// AutoSize is on unless set false. The 24 x 16 up picture replaces the designed 90 x 10 size,
// while AutoSize false keeps 90 x 10.
TEST(PictureButton, AutoSizeTakesTheUpPictureAtPaint) {
  ButtonWindow w({Int("Width", 90), Int("Height", 10), BitmapPicture("ButtonUp.Data", FramedPicture(kUp, 24, 16))});
  EXPECT_EQ(w.button->size(), QSize(24, 16));
  ButtonWindow fixed({Bool("AutoSize", false), Int("Width", 90), Int("Height", 10),
                      BitmapPicture("ButtonUp.Data", FramedPicture(kUp, 24, 16))});
  EXPECT_EQ(fixed.button->size(), QSize(90, 10));
}

TEST(PictureButton, DownAndAllowDown) {
  // Down before AllowDown, as a text stores them: not accepted.
  ButtonWindow w({Bool("Down", true), Bool("AllowDown", true), Int("Width", 40), Int("Height", 30)});
  EXPECT_FALSE(w.button->Down());
  // The handler is set on the FormControl, not the widget, and counts only completed clicks.
  int clicks = 0;
  w.window->Controls()[0]->SetClickHandler([&] { ++clicks; });

  w.MoveOver();
  // A full click on a button with AllowDown latches it down and fires exactly one click.
  QTest::mouseClick(w.button, Qt::LeftButton, {}, QPoint(20, 15));
  EXPECT_TRUE(w.button->Down());
  EXPECT_EQ(clicks, 1);
  // Released outside: toggles back, no click.
  QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(20, 15));
  QTest::mouseMove(w.button, QPoint(150, 60));
  QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(150, 60));
  EXPECT_FALSE(w.button->Down());
  EXPECT_EQ(clicks, 1);

  w.button->SetDown(true);
  EXPECT_TRUE(w.button->Down());
  EXPECT_EQ(w.button->CurrentFace(), ButtonFace::SunkenEdge);
  // SetDown latches the button and shows the sunken edge. Clearing AllowDown releases the button
  // and makes any later SetDown(true) do nothing.
  w.button->SetAllowDown(false);
  EXPECT_FALSE(w.button->Down());
  w.button->SetDown(true);
  EXPECT_FALSE(w.button->Down());
}

// The press sends one event at once with from_timer false, and timer events follow only after
// about 500 ms. The 8 to 17 bound allows for timing slack. Moving off the button pauses the timer
// without ending the press, moving back resumes it, and release stops it.
TEST(PictureButton, HeldButtonRepeatsAndPausesOffTheButton) {
  ButtonWindow w({Int("Width", 40), Int("Height", 30)});
  std::vector<bool> events;  // true: from the timer
  w.button->SetOnMousePressed([&](bool from_timer) { events.push_back(from_timer); });
  w.MoveOver();
  QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(20, 15));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0]);
  QTest::qWait(300);
  EXPECT_EQ(events.size(), 1u);  // nothing before 500 ms
  QTest::qWait(900);             // 1.2 s in all: about 15 events
  EXPECT_GE(events.size(), 8u);
  EXPECT_LE(events.size(), 17u);

  // The pointer leaves while the button is still held; after 300 ms off the button the count must
  // not have grown.
  QTest::mouseMove(w.button, QPoint(150, 15));
  QTest::qWait(30);
  const size_t paused_at = events.size();
  QTest::qWait(300);
  EXPECT_EQ(events.size(), paused_at);
  QTest::mouseMove(w.button, QPoint(20, 15));
  QTest::qWait(700);
  EXPECT_GT(events.size(), paused_at);
  QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(20, 15));
  const size_t released_at = events.size();
  QTest::qWait(200);
  EXPECT_EQ(events.size(), released_at);
}

// "&Next" with ShowCaption makes N the accelerator. The button never takes focus, yet both Alt+N
// and a plain N click it, while Alt+X does not.
TEST(PictureButton, AcceleratorClicksOnlyAnEnabledShowingButton) {
  ButtonWindow w({Str("Caption", "&Next"), Bool("ShowCaption", true), Int("Width", 60), Int("Height", 24)});
  EXPECT_EQ(w.button->focusPolicy(), Qt::NoFocus);
  int clicks = 0;
  w.window->Controls()[0]->SetClickHandler([&] { ++clicks; });
  QTest::keyClick(w.dialog, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(w.dialog, Qt::Key_N);
  EXPECT_EQ(clicks, 2);
  QTest::keyClick(w.dialog, Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(clicks, 2);
  // Each state is restored before the next is tried, so disabled and hidden are each tested alone;
  // the final count of 2 covers both presses.
  w.button->setEnabled(false);
  QTest::keyClick(w.dialog, Qt::Key_N, Qt::AltModifier);
  w.button->setEnabled(true);
  w.button->hide();
  QTest::keyClick(w.dialog, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace kv
