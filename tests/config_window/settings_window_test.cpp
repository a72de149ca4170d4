/*
 * Tests the Qt settings dialog built from a SettingsDialogState. It checks the window against
 * fixed designed geometry, checks that each drop-down item fits its closed field, checks that
 * State() returns what the controls show, and checks the Reset link and the duration up-down.
 * RunSettingsWindow must write the controls back into the caller's state only when OK is clicked.
 * Every test calls testing::TestApplication before it builds a widget, and Child finds each
 * control by its object name.
 */
#include "platform/config_window/settings_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include "platform/forms/design_fonts.h"
#include "tests/config_window/qt_app.h"

namespace kv {
namespace {

// Each field gets a value that can be told apart from a default. imageQualityItem -1 leaves that
// combo with no selection, and music and directX start false so a later toggle shows.
SettingsDialogState Sample() {
  SettingsDialogState s;
  s.okEnabled = true;
  s.imageSizeItem = 2;
  s.imageModeItem = 1;
  s.imageQualityItem = -1;
  s.speedPosition = 4;
  s.sound = true;
  s.music = false;
  s.transition = true;
  s.directX = false;
  s.durationText = "45";
  return s;
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  // A missing child records a non-fatal failure and returns null, so the geometry and label loops
  // below skip it and go on with the rest.
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST(SettingsWindow, ControlsAtTheirPlaces) {
  testing::TestApplication();
  SettingsWindow window(Sample());
  EXPECT_EQ(window.windowTitle(), "Settings");
  EXPECT_EQ(window.size(), QSize(493, 274));
  EXPECT_EQ(window.font().pixelSize(), 11);
  const struct {
    const char* name;
    QRect geometry;
  } places[] = {
      {"GroupBox3", {13, 15, 297, 122}},     {"cbDirectX", {13, 24, 171, 17}},
      {"cbImageQuality", {95, 51, 121, 21}}, {"cbImageSize", {95, 81, 153, 21}},
      {"GroupBox1", {13, 142, 297, 114}},    {"cbShowImageMode", {100, 23, 153, 21}},
      {"txtDuration", {100, 53, 27, 21}},    {"UpDown1", {127, 53, 16, 21}},
      {"tbSpeed", {98, 81, 135, 20}},        {"GroupBox2", {319, 15, 162, 122}},
      {"cbMusic", {22, 22, 93, 17}},         {"cbSound", {22, 57, 93, 17}},
      {"cbTransition", {22, 93, 106, 17}},   {"Button1", {320, 230, 75, 25}},
      {"Button2", {400, 230, 75, 25}},
  };
  // geometry() is relative to the parent widget, so controls inside a group box are placed in that
  // box's coordinates, for example cbDirectX at 13,24 inside GroupBox3.
  for (const auto& p : places) {
    QWidget* w = Child<QWidget>(window, p.name);
    if (w) {
      EXPECT_EQ(w->geometry(), p.geometry) << p.name;
    }
  }
  // Only the top-left corner of each label is checked, not its size.
  for (const auto& [name, pos] : {std::pair<const char*, QPoint>{"lblImgQuality", {13, 53}},
                                  {"Label5", {13, 85}},
                                  {"Label6", {14, 28}},
                                  {"lblDuration", {14, 56}},
                                  {"lblSec", {155, 56}},
                                  {"Label8", {14, 82}},
                                  {"Label3", {237, 81}}}) {
    QLabel* label = Child<QLabel>(window, name);
    if (label) {
      EXPECT_EQ(label->pos(), pos) << name;
    }
  }
  // The expected text keeps its trailing space and must match exactly.
  EXPECT_EQ(Child<QComboBox>(window, "cbImageQuality")->itemText(1), "Normal ");
  EXPECT_EQ(Child<QLineEdit>(window, "txtDuration")->maxLength(), 3);
  QSlider* speed = Child<QSlider>(window, "tbSpeed");
  EXPECT_EQ(speed->minimum(), 0);
  EXPECT_EQ(speed->maximum(), 20);
  // Label3 is the "Reset" link: it has a pointing cursor and underlined text, and a mouse release
  // on it sets the speed (see the next test).
  EXPECT_EQ(speed->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Child<QLabel>(window, "Label3")->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(Child<QLabel>(window, "Label3")->font().underline());
}

// The closed drop-downs hold their longest item in the designed width
// ("User's favorite (checked images) - Random" in 153 pixels).
TEST(SettingsWindow, DropDownItemsFitTheirDesignedWidth) {
  testing::TestApplication();
  // This is called before the window is built, so the widths measured below use whatever fonts it
  // makes available.
  RegisterDesignFonts();
  SettingsWindow window(Sample());
  for (const char* name : {"cbImageQuality", "cbImageSize", "cbShowImageMode"}) {
    SCOPED_TRACE(name);
    QComboBox* combo = Child<QComboBox>(window, name);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // This is the text area of the closed combo without its frame and arrow. Each item's advance
    // width must not exceed it.
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
      EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), field.width()) << i;
    }
  }
  // This pins the width quoted in the comment above the test.
  EXPECT_EQ(Child<QComboBox>(window, "cbShowImageMode")->width(), 153);
}

TEST(SettingsWindow, ShowsTheStateAndGivesBackTheControls) {
  testing::TestApplication();
  SettingsWindow window(Sample());
  // The -1 from the state leaves the combo empty, and State() hands -1 back unchanged.
  EXPECT_EQ(Child<QComboBox>(window, "cbImageQuality")->currentIndex(), -1);
  EXPECT_EQ(Child<QLineEdit>(window, "txtDuration")->text(), "45");
  SettingsDialogState back = window.State();
  const SettingsDialogState sample = Sample();
  EXPECT_EQ(back.imageSizeItem, sample.imageSizeItem);
  EXPECT_EQ(back.imageModeItem, sample.imageModeItem);
  EXPECT_EQ(back.imageQualityItem, -1);
  EXPECT_EQ(back.speedPosition, 4);
  EXPECT_EQ(back.durationText, "45");
  EXPECT_TRUE(back.sound && back.transition && !back.music && !back.directX);

  // "Reset" moves only the speed.
  QLabel* reset = Child<QLabel>(window, "Label3");
  // The release is at 2,2 inside the label. It moves the speed from 4 to the reset value 10 and
  // leaves the image size at 2.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(reset, &release);
  back = window.State();
  EXPECT_EQ(back.speedPosition, 10);
  EXPECT_EQ(back.imageSizeItem, 2);

  // The up-down steps from the typed value and keeps to 10..999.
  QLineEdit* duration = Child<QLineEdit>(window, "txtDuration");
  QWidget* upDown = Child<QWidget>(window, "UpDown1");
  // With 998 typed, three presses on the upper half (y 3 of the 21-pixel-high up-down) give 999
  // and then stay at 999.
  duration->setText("998");
  for (int i = 0; i < 3; ++i) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 3), QPointF(8, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(upDown, &press);
  }
  EXPECT_EQ(duration->text(), "999");
  // The value 5 is below the range. One press on the lower half (y 18) gives 10, the lower bound,
  // not 4.
  duration->setText("5");
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(8, 18), QPointF(8, 18), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(upDown, &down);
  EXPECT_EQ(duration->text(), "10");
}

TEST(SettingsWindow, OkOnlyWhenThePreferencesApply) {
  testing::TestApplication();
  SettingsDialogState state = Sample();
  state.okEnabled = false;
  // With okEnabled false, the OK button (Button1) is disabled.
  SettingsWindow closed(state);
  EXPECT_FALSE(Child<QPushButton>(closed, "Button1")->isEnabled());

  // OK hands back what the controls show; Cancel leaves the state alone.
  state = Sample();
  // The zero-delay timer runs the lambda once RunSettingsWindow has shown its modal dialog and
  // entered its event loop. The ASSERT inside returns only from the lambda.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCheckBox*>("cbMusic")->setChecked(true);
    dialog->findChild<QPushButton*>("Button1")->click();
  });
  // OK returns true and copies the checked music box into state.
  EXPECT_TRUE(RunSettingsWindow(state));
  EXPECT_TRUE(state.music);
  state = Sample();
  QTimer::singleShot(0, [] {
    auto* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QCheckBox*>("cbMusic")->setChecked(true);
    dialog->findChild<QPushButton*>("Button2")->click();
  });
  // Cancel returns false, and the state keeps music false even though the box was checked.
  EXPECT_FALSE(RunSettingsWindow(state));
  EXPECT_FALSE(state.music);
}

}  // namespace
}  // namespace kv
