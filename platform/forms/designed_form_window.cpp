/*
 * Runs one designed window: QtDesignedWindow owns a DesignedFormDialog and the window's controls,
 * frames, sizes and centres the dialog from a WindowDesign, and runs it modally. The dialog turns
 * Qt's show and done into one onShow and one onClose call per opening through two flags, keeps
 * Escape from closing framed windows, and offers plain or Alt letter and digit keys to its picture
 * buttons first. WindowSetters lists the text properties that fill a WindowDesign.
 */
#include "platform/forms/designed_form_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "base/text.h"
#include "config/controls/caption_text.h"
#include "config/property_values.h"
#include "platform/forms/picture_button.h"

namespace kv {

DesignedFormDialog::DesignedFormDialog() : QDialog(nullptr) {
  setWindowModality(Qt::ApplicationModal);
  setAutoFillBackground(true);
}

void DesignedFormDialog::showEvent(QShowEvent* event) {
  // Once per opening: a window restored from the task bar (shown again by
  // the system) keeps what the user chose.
  if (!opened_) {
    opened_ = true;
    // Re-arming closing_ here lets the next done after this opening call onClose again.
    closing_ = false;
    if (onShow) onShow();
  }
  QDialog::showEvent(event);
}

void DesignedFormDialog::done(int result) {
  if (!closing_) {
    closing_ = true;
    if (onClose) onClose();
  }
  // Clearing opened_ on every done makes the next show a fresh opening that calls onShow again.
  opened_ = false;
  QDialog::done(result);
}

void DesignedFormDialog::keyPressEvent(QKeyEvent* event) {
  // Keypad keys carry KeypadModifier; masking it lets keypad digits count as unmodified digits.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Escape closes only a window without a frame (no close button to click).
  if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && !escapeCloses) {
    // Returning before QDialog::keyPressEvent keeps its Escape handling from rejecting the dialog.
    event->ignore();
    return;
  }
  const QString text = event->text();
  const int code = event->key();
  const bool letter = code >= Qt::Key_A && code <= Qt::Key_Z;
  const bool digit = code >= Qt::Key_0 && code <= Qt::Key_9;
  if ((modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) && (letter || digit)) {
    // Qt's key codes for A to Z and 0 to 9 run in step with those characters, so the key is
    // rebuilt from the code rather than from the typed text; Key_C gives 'C'. The first button
    // that takes the accelerator consumes the key.
    const QChar key(static_cast<char16_t>(letter ? 'A' + (code - Qt::Key_A) : '0' + (code - Qt::Key_0)));
    for (PictureButton* button : pictureButtons) {
      if (button->HandleAccelerator(key)) return;
    }
  }
  QDialog::keyPressEvent(event);
}

QtDesignedWindow::QtDesignedWindow(std::string name, std::unique_ptr<DesignedFormDialog> dialog,
                                   const WindowDesign& design)
    : name_(std::move(name)), dialog_(std::move(dialog)), design_(design) {
  dialog_->setWindowTitle(design.caption);
  ApplyFrame(ResolveWindowFrame(design.booleans));
}

QtDesignedWindow::~QtDesignedWindow() {
  controls_.clear();
  dialog_.reset();
}

std::vector<DesignedControl*> QtDesignedWindow::Controls() {
  std::vector<DesignedControl*> controls;
  controls.reserve(controls_.size());
  for (auto& control : controls_) controls.push_back(control.get());
  return controls;
}

void QtDesignedWindow::ResizeToDesign(WindowFrame::Border border) {
  // A client size the text set after the outer size wins; otherwise the outer size less this
  // border's frame share is used, since the Width and Height setters clear the client values.
  const int32_t width = design_.clientWidth.value_or(ClientWidthOf(design_.width, border));
  const int32_t height = design_.clientHeight.value_or(ClientHeightOf(design_.height, border));
  dialog_->resize(width, height);
}

void QtDesignedWindow::ApplyFrame(const WindowFrame& frame) {
  frame_ = frame;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  if (frame.border == WindowFrame::Border::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::WindowTitleHint;
    const CaptionButtons buttons = VisibleCaptionButtons(frame);
    if (buttons.close) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons.maximize) flags |= Qt::WindowMaximizeButtonHint;
    if (buttons.minimize) flags |= Qt::WindowMinimizeButtonHint;
  }
  dialog_->setWindowFlags(flags);
  dialog_->escapeCloses = frame.border == WindowFrame::Border::None;
  // Limits from an earlier frame are lifted first, or an earlier setFixedSize would pin the resize
  // below.
  dialog_->setMinimumSize(0, 0);
  dialog_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  ResizeToDesign(frame.border);
  // Only sizeable or maximized windows keep a free size; all others are fixed at the designed one.
  if (frame.border != WindowFrame::Border::Sizeable && !frame.maximized) dialog_->setFixedSize(dialog_->size());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred; a window larger than the screen's free area keeps its
    // top-left (and title) on the screen.
    const QRect area = screen->availableGeometry();
    QRect placed(QPoint(0, 0), dialog_->size());
    placed.moveCenter(area.center());
    // A 1200-pixel-high window in a 1000-pixel area at top 0 would centre at about -100; the max
    // puts it at 0.
    dialog_->move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
  }
  dialog_->setWindowState(frame.maximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

void QtDesignedWindow::ShowModal() { dialog_->exec(); }

void QtDesignedWindow::Close() { dialog_->done(QDialog::Rejected); }

const std::vector<WindowSetter>& WindowSetters(FormClass cls) {
  static const std::vector<WindowSetter> form = {
      {"Caption",
       [](WindowDesign& d, const FormProperty& p) {
         d.caption = QString::fromStdString(Cp1252ToUtf8(WindowTitle(StringValue(p))));
       }},
      {"Width",
       [](WindowDesign& d, const FormProperty& p) {
         d.width = IntegerValue(p);
         d.clientWidth.reset();
       }},
      {"Height",
       [](WindowDesign& d, const FormProperty& p) {
         d.height = IntegerValue(p);
         d.clientHeight.reset();
       }},
      {"ClientWidth", [](WindowDesign& d, const FormProperty& p) { d.clientWidth = IntegerValue(p); }},
      {"ClientHeight", [](WindowDesign& d, const FormProperty& p) { d.clientHeight = IntegerValue(p); }},
  };
  // The designed window's frame switches besides.
  static const std::vector<WindowSetter> config_window = [] {
    // Built once by copying the form's five setters and appending the six frame switches.
    std::vector<WindowSetter> setters = form;
    setters.insert(setters.end(), {
      {"NoFrame", [](WindowDesign& d, const FormProperty& p) { d.booleans.noFrame = BooleanValue(p); }},
      {"Sizeable", [](WindowDesign& d, const FormProperty& p) { d.booleans.sizeable = BooleanValue(p); }},
      {"ShowButtons", [](WindowDesign& d, const FormProperty& p) { d.booleans.showButtons = BooleanValue(p); }},
      {"MaximizeButton", [](WindowDesign& d, const FormProperty& p) { d.booleans.maximizeButton = BooleanValue(p); }},
      {"MinimizeButton", [](WindowDesign& d, const FormProperty& p) { d.booleans.minimizeButton = BooleanValue(p); }},
      {"MaximizeOnShow", [](WindowDesign& d, const FormProperty& p) { d.booleans.maximizeOnShow = BooleanValue(p); }},
    });
    return setters;
  }();
  // Any class other than the configuration window gets the plain form's setters.
  return cls == FormClass::ConfigWindow ? config_window : form;
}

}  // namespace kv
