#pragma once

// A live designed window (TfmKVConfigWindow): a top-level dialog that owns
// its controls, framed by its six booleans, centred on the screen.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/controls/window_frame_rules.h"
#include "config/designed_window.h"
#include "platform/forms/form_control.h"

namespace kv {

class PictureButton;

// The dialog widget itself.
class DesignedFormDialog : public QDialog {
 public:
  DesignedFormDialog();

  std::function<void()> onShow;
  std::function<void()> onClose;
  std::vector<PictureButton*> pictureButtons;  // for their accelerators
  bool escapeCloses = true;                    // only frameless windows keep it

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool closing_ = false;
  bool opened_ = false;
};

class QtDesignedWindow final : public DesignedWindow {
 public:
  QtDesignedWindow(std::string name, std::unique_ptr<DesignedFormDialog> dialog, FrameBooleans booleans);
  ~QtDesignedWindow() override;

  std::string Name() const override { return name_; }
  std::vector<DesignedControl*> Controls() override;
  bool NoFrame() const override { return booleans_.noFrame; }
  bool Sizeable() const override { return booleans_.sizeable; }
  bool ShowButtons() const override { return booleans_.showButtons; }
  bool MaximizeButton() const override { return booleans_.maximizeButton; }
  bool MinimizeButton() const override { return booleans_.minimizeButton; }
  bool MaximizeOnShow() const override { return booleans_.maximizeOnShow; }
  void ApplyFrame(const WindowFrame& frame) override;
  void SetOnShow(std::function<void()> handler) override { dialog_->onShow = std::move(handler); }
  void SetOnClose(std::function<void()> handler) override { dialog_->onClose = std::move(handler); }
  void ShowModal() override;
  void Close() override;

  void AddControl(std::unique_ptr<FormControl> control) { controls_.push_back(std::move(control)); }
  DesignedFormDialog& Dialog() { return *dialog_; }
  // The window's size as designed: outer Width/Height (the frame then takes
  // its part) or ClientWidth/ClientHeight, whichever the text set last.
  void SetDesignedOuterSize(int32_t width, int32_t height) { outer_size_ = {width, height}; }
  void SetDesignedClientWidth(int32_t width) { client_width_ = width; }
  void SetDesignedClientHeight(int32_t height) { client_height_ = height; }
  void ResizeToDesign(WindowFrame::Border border);

 private:
  std::string name_;
  std::unique_ptr<DesignedFormDialog> dialog_;
  FrameBooleans booleans_;
  std::vector<std::unique_ptr<FormControl>> controls_;
  QSize outer_size_{588, 478};
  int32_t client_width_ = -1;
  int32_t client_height_ = -1;
};

}  // namespace kv
