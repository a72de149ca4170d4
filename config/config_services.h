#pragma once

// What the configuration window needs of the desktop besides its designed
// windows: questions, the shell, the one-picture show, the wallpaper
// setting, the settings dialog and the application title. The platform
// implements it with Qt; tests use fakes. Message boxes go through
// Messages() (base/message_box.h).

#include <string>

#include "config/designed_window.h"
#include "config/settings_dialog_state.h"
#include "project/kvc_project.h"
#include "render/desktop_wallpaper.h"

namespace kv {

class ConfigServices {
 public:
  virtual ~ConfigServices() = default;
  // A modal question with the buttons Yes (the default) and No; true on Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // Hands a web or mail address, or the absolute path of a document, to the
  // desktop's handler (CheckOpenTarget decides what may come here); failures
  // are not reported.
  virtual void OpenDocument(const std::string& target) = 0;
  // Runs the full-screen show for the project; returns when it has ended.
  virtual void RunShow(TKVCProject& project) = 0;
  // The desktop's wallpaper setting; nullptr when no desktop session runs
  // (a wallpaper is then only saved, as where the user has no desktop
  // settings at all).
  virtual DesktopWallpaper* Desktop() = 0;
  // Shows the settings dialog filled from `state` modally; on OK the state
  // holds what the user left in the controls and the result is true.
  virtual bool RunSettingsDialog(SettingsDialogState& state) = 0;
  virtual void SetApplicationTitle(const std::string& title) = 0;
  virtual DesignedWindowFactory& Windows() = 0;
};

}  // namespace kv
