#pragma once

// The behaviour every designed window shares: framing, the pictures in its
// grids and previews, the actions of its controls, and what it saves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/config_services.h"
#include "config/designed_window.h"
#include "config/kv_forms.h"
#include "config/partition_pictures.h"
#include "project/kvc_project.h"
#include "project/preferences.h"

namespace kv {

// What every window of one configuration run shares.
struct ConfigSession {
  ConfigSession(const TKVForms& forms, TKVCProject& project, ProgramStart start, ConfigServices& services)
      : forms(forms), project(project), start(std::move(start)), services(services) {}
  const TKVForms& forms;
  TKVCProject& project;
  ProgramStart start;
  ConfigServices& services;
  // For each entry of the project's (reordered) file list, its position in
  // the author's list.
  std::vector<int32_t> origins;
  // The folder the payload was unpacked into: "Open URL" opens documents
  // only there (none when empty).
  std::string workspace;
};

class TfmKVConfigWindow {
 public:
  TfmKVConfigWindow(ConfigSession& session, std::unique_ptr<DesignedWindow> window, TIndexMap indexMap);

  void FormShow();
  void FormClose();
  void RunAction(const DesignedControl& control);
  void SelectPicture(int32_t position);
  // Shows the window modally; returns once it has closed.
  void ShowModal();

  int32_t CurrentIndex() const { return currentIndex_; }
  const TIndexMap& IndexMap() const { return indexMap_; }
  DesignedWindow& Window() { return *window_; }

 private:
  int32_t PictureCount() const;
  void ShowInPreviews();
  void ShowSelectedPicture();
  void SetSelectedAsWallpaper();

  ConfigSession& session_;
  std::unique_ptr<DesignedWindow> window_;
  TIndexMap indexMap_;
  int32_t currentIndex_ = 0;
  bool previewsShown_ = false;
  bool closed_ = false;
};

// Opens one designed window as far as showing: finds the definition (the
// name trimmed), builds and frames its window, lays the preferences over the
// project and partitions the pictures. Its first show runs FormShow. Throws
// kv::Error, saying which window and why, when it cannot be made.
std::unique_ptr<TfmKVConfigWindow> OpenDesignedWindow(ConfigSession& session, const std::string& formName);

// Finds the definition (the name trimmed), builds, frames and shows one
// designed window modally and releases it when it has closed. Throws
// kv::Error, saying which window and why, when it cannot be made; nothing is
// shown then.
void ShowDesignedWindow(ConfigSession& session, const std::string& formName);

// Opens "MainWindow" and returns when it has closed: true, or false after a
// message box said why it could not be opened.
bool OpenConfiguration(ConfigSession& session);

// The project of the one-picture show: this file alone, flagged "TRUE",
// default settings but size, proportions and speed of `current`, sound on
// and music off.
TKVCProject SinglePictureProject(const TKVCProject& current, const std::string& file);

// The settings dialog: filled from the preferences, saved on OK.
void OpenSettings(const TKVCProject& project, const ProgramStart& start, ConfigServices& services);

}  // namespace kv
