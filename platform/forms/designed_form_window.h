#pragma once

// A live designed window (TfmKVConfigWindow): a top-level dialog that owns
// its controls, framed by its six booleans, centred on the screen.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "config/controls/window_frame_rules.h"
#include "config/designed_window.h"
#include "config/form_classes.h"
#include "config/form_object.h"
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

// The window's own properties as its text gives them (the built-in look
// where it says nothing).
struct WindowDesign {
  QString caption;
  FrameBooleans booleans;
  // Outer Width/Height (the frame then takes its part) or ClientWidth/
  // ClientHeight, whichever the text set last.
  int32_t width = 588;
  int32_t height = 478;
  std::optional<int32_t> clientWidth;
  std::optional<int32_t> clientHeight;
};

// One own property of the window classes.
struct WindowSetter {
  std::string_view name;
  void (*apply)(WindowDesign& design, const FormProperty& property);
};

// The setters of a window class's own properties.
const std::vector<WindowSetter>& WindowSetters(FormClass cls);

class QtDesignedWindow final : public DesignedWindow {
 public:
  // Framed by the design's six booleans (resolved once) and centred.
  QtDesignedWindow(std::string name, std::unique_ptr<DesignedFormDialog> dialog, const WindowDesign& design);
  ~QtDesignedWindow() override;

  std::string Name() const override { return name_; }
  std::vector<DesignedControl*> Controls() override;
  void SetOnShow(std::function<void()> handler) override { dialog_->onShow = std::move(handler); }
  void SetOnClose(std::function<void()> handler) override { dialog_->onClose = std::move(handler); }
  void ShowModal() override;
  void Close() override;

  // The frame the design gave.
  const WindowFrame& Frame() const { return frame_; }
  // Frames the window anew and centres it on the screen.
  void ApplyFrame(const WindowFrame& frame);
  void AddControl(std::unique_ptr<FormControl> control) { controls_.push_back(std::move(control)); }
  DesignedFormDialog& Dialog() { return *dialog_; }

 private:
  void ResizeToDesign(WindowFrame::Border border);

  std::string name_;
  std::unique_ptr<DesignedFormDialog> dialog_;
  WindowDesign design_;
  WindowFrame frame_;
  std::vector<std::unique_ptr<FormControl>> controls_;
};

}  // namespace kv
