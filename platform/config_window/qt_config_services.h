#pragma once

#include <memory>
#include <string>

#include "config/config_services.h"
#include "platform/desktop/command_runner.h"
#include "platform/desktop/desktop_wallpaper_setter.h"

namespace kv {

// The configuration window's services on this desktop: Qt message boxes and
// dialogs, QDesktopServices, the full-screen show in this process and the
// desktop's own wallpaper tools. Needs a QtApplication.
class QtConfigServices final : public ConfigServices {
 public:
  QtConfigServices(DesignedWindowFactory& windows, std::string workspace, std::string program);

  bool AskYesNo(const std::string& text) override;
  void OpenDocument(const std::string& target) override;
  void RunShow(TKVCProject& project) override;
  DesktopWallpaper* Desktop() override;
  bool RunSettingsDialog(SettingsDialogState& state) override;
  void SetApplicationTitle(const std::string& title) override;
  DesignedWindowFactory& Windows() override { return windows_; }

 private:
  DesignedWindowFactory& windows_;
  std::string workspace_;
  std::string program_;
  ProcessRunner runner_;
  DesktopWallpaperSetter desktop_;
};

}  // namespace kv
