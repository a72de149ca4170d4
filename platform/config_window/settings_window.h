#pragma once

#include <QDialog>

#include "config/settings_dialog_state.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kv {

class UpDown;

// fmSettingWindow: the fixed settings dialog, filled from and read back into
// a SettingsDialogState.
class SettingsWindow : public QDialog {
 public:
  explicit SettingsWindow(const SettingsDialogState& state, QWidget* parent = nullptr);
  SettingsDialogState State() const;
  // The "Reset" label's click: the speed to its middle.
  void Label3Click();

 private:
  bool okEnabled_;
  QCheckBox* cbDirectX_;
  QComboBox* cbImageQuality_;
  QComboBox* cbImageSize_;
  QComboBox* cbShowImageMode_;
  QLineEdit* txtDuration_;
  UpDown* upDown1_;
  QSlider* tbSpeed_;
  QCheckBox* cbMusic_;
  QCheckBox* cbSound_;
  QCheckBox* cbTransition_;
};

// Shows the dialog modally (centred on the screen); true on OK, with `state`
// holding what the controls show.
bool RunSettingsWindow(SettingsDialogState& state);

}  // namespace kv
