/*
 * Tests the settings dialog path. FillSettingsDialog turns stored preferences into control state,
 * blanking list items that have no entry and clamping the speed and duration. SettingsFromDialog
 * reads that state back and reports bad duration text through the message box. OpenSettings joins
 * the two around an ini file named after the program. FakeServices plays the user's edits through
 * editSettings, chooses OK or Cancel through settingsOk, and records each dialog state it shows in
 * dialogs.
 */
#include "config/settings_dialog_state.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "base/message_box.h"
#include "config/config_window.h"
#include "tests/base/recording_box.h"
#include "tests/config/fake_designed_window.h"
#include "tests/package/pack_fixture.h"

namespace kv {
namespace {

using testing::FakeServices;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using testing::RecordingBox;

TEST(FillSettingsDialog, ValuesOutsideTheControlsRanges) {
  struct Case {
    UserPreferences values;
    int32_t size, mode, quality, speed;
    const char* duration;
  };
  UserPreferences plain;
  plain.ImageSize = 2;
  plain.ImageMode = 3;
  plain.DirectXQuality = 0;
  plain.Speed = 4;
  plain.Duration = 45;
  UserPreferences outside = plain;
  outside.ImageSize = 3;
  outside.ImageMode = -1;
  outside.DirectXQuality = 7;
  outside.Speed = 25;
  outside.Duration = 5;
  UserPreferences high = plain;
  high.Speed = -2;
  high.Duration = 5000;
  // In outside, size 3, mode -1 and quality 7 have no list item and give -1, speed 25 is clamped
  // to 20 and duration 5 is raised to 10. In high, speed -2 becomes 0 and duration 5000 becomes
  // 999.
  const Case cases[] = {
      {plain, 2, 3, 0, 4, "45"},
      {outside, -1, -1, -1, 20, "10"},
      {high, 2, 3, 0, 0, "999"},
  };
  for (const Case& c : cases) {
    const SettingsDialogState state = FillSettingsDialog({c.values, true});
    EXPECT_EQ(state.imageSizeItem, c.size);
    EXPECT_EQ(state.imageModeItem, c.mode);
    EXPECT_EQ(state.imageQualityItem, c.quality);
    EXPECT_EQ(state.speedPosition, c.speed);
    EXPECT_EQ(state.durationText, c.duration);
    EXPECT_TRUE(state.okEnabled);
  }
  // The boolean beside the preferences alone decides whether OK is enabled.
  EXPECT_FALSE(FillSettingsDialog({plain, false}).okEnabled);
}

TEST(SettingsFromDialog, DurationAsTypedOrAnError) {
  RecordingBox box;
  SetMessages(&box);
  SettingsDialogState state = FillSettingsDialog({UserPreferences{}, true});
  // An item of -1 passes back unchanged as ImageSize -1.
  state.imageSizeItem = -1;
  // Leading spaces and a minus sign are accepted, and the value is not clamped on the way back, so
  // -3 stays -3.
  for (const auto& [text, value] : {std::pair<const char*, int32_t>{"5", 5}, {"  1200", 1200}, {"-3", -3}}) {
    state.durationText = text;
    const auto values = SettingsFromDialog(state);
    ASSERT_TRUE(values) << text;
    EXPECT_EQ(values->Duration, value);
    EXPECT_EQ(values->ImageSize, -1);
  }
  // Empty text, letters, a trailing suffix and trailing spaces are each rejected, and the message
  // quotes the text exactly as typed.
  for (const char* text : {"", "abc", "12x", "12 "}) {
    state.durationText = text;
    EXPECT_FALSE(SettingsFromDialog(state)) << text;
    EXPECT_EQ(box.texts.back(), "'" + std::string(text) + "' is not a valid integer value");
  }
  SetMessages(nullptr);
}

class OpenSettingsTest : public ::testing::Test {
 protected:
  // The destructor resets the message target to nullptr, so later tests never report into this
  // destroyed box.
  OpenSettingsTest() {
    WriteFile(program_, "program");
    SetMessages(&box_);
  }
  ~OpenSettingsTest() override { SetMessages(nullptr); }
  // "<missing>" lets an equality check tell an absent file from an empty one.
  std::string Prefs() const { return ReadFile(dir_ / "Sea.ini").value_or("<missing>"); }

  TempDir dir_;
  // Sea.scr sits in dir_, and its preferences go to Sea.ini beside it, which is the file Prefs
  // reads.
  std::string program_ = dir_ / "Sea.scr";
  TKVCProject project_;
  FakeServices services_;
  RecordingBox box_;
};

TEST_F(OpenSettingsTest, OkWritesTheNineValuesAndTheNextOpeningShowsThem) {
  services_.editSettings = [](SettingsDialogState& s) {
    s.imageSizeItem = 0;
    s.imageModeItem = 2;
    s.speedPosition = 3;
    s.sound = false;
    s.music = true;
    s.transition = false;
    s.durationText = "5";
    s.directX = false;
    s.imageQualityItem = 2;
  };
  OpenSettings(project_, {program_, ""}, services_);
  // All nine keys are written in a fixed order under [Setting] with LF line ends.
  EXPECT_EQ(Prefs(),
            "[Setting]\nImageSize=0\nImageMode=2\nSpeed=3\nSound=0\nMusic=1\nTransition=0\n"
            "Duration=5\nDirectX=0\nDirectXQuality=2\n");
  services_.editSettings = nullptr;
  services_.settingsOk = false;
  OpenSettings(project_, {program_, ""}, services_);
  const SettingsDialogState& second = services_.dialogs.back();
  EXPECT_EQ(second.imageModeItem, 2);
  EXPECT_EQ(second.speedPosition, 3);
  // A stored duration of 5 reopens as 10.
  EXPECT_EQ(second.durationText, "10");  // the up-down holds 10..999
  EXPECT_FALSE(second.sound);
}

TEST_F(OpenSettingsTest, CancelABadDurationOrPreferencesThatDoNotApplyWriteNothing) {
  WriteFile(dir_ / "Sea.ini", "[Setting]\r\nSpeed=4\r\n");
  services_.editSettings = [](SettingsDialogState& s) { s.speedPosition = 9; };
  services_.settingsOk = false;
  // Cancel writes nothing, even though the speed was changed.
  OpenSettings(project_, {program_, ""}, services_);
  services_.settingsOk = true;
  services_.editSettings = [](SettingsDialogState& s) { s.durationText = "ten"; };
  OpenSettings(project_, {program_, ""}, services_);
  EXPECT_EQ(box_.texts, std::vector<std::string>{"'ten' is not a valid integer value"});
  // Both the cancelled dialog and the rejected duration leave the CRLF file byte for byte as it
  // was.
  EXPECT_EQ(Prefs(), "[Setting]\r\nSpeed=4\r\n");

  const std::string exe = dir_ / "saver.exe";
  WriteFile(exe, "program");
  WriteFile(dir_ / "saver.ini", "[Setting]\r\nSpeed=4\r\n");
  project_.Setting.Speed = 200;
  services_.editSettings = nullptr;
  // With an .exe program and a project speed of 200, the dialog opens with OK disabled.
  OpenSettings(project_, {exe, ""}, services_);
  EXPECT_FALSE(services_.dialogs.back().okEnabled);
  EXPECT_NE(services_.dialogs.back().speedPosition, 4);  // the file is not read
  // With OK disabled, saver.ini is also left unwritten.
  EXPECT_EQ(ReadFile(dir_ / "saver.ini"), "[Setting]\r\nSpeed=4\r\n");
}

}  // namespace
}  // namespace kv
