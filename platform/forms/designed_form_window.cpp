#include "platform/forms/designed_form_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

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
  opened_ = false;
  QDialog::done(result);
}

void DesignedFormDialog::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Escape closes only a window without a frame (no close button to click).
  if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && !escapeCloses) {
    event->ignore();
    return;
  }
  const QString text = event->text();
  const int code = event->key();
  const bool letter = code >= Qt::Key_A && code <= Qt::Key_Z;
  const bool digit = code >= Qt::Key_0 && code <= Qt::Key_9;
  if ((modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) && (letter || digit)) {
    const QChar key(static_cast<char16_t>(letter ? 'A' + (code - Qt::Key_A) : '0' + (code - Qt::Key_0)));
    for (PictureButton* button : pictureButtons) {
      if (button->HandleAccelerator(key)) return;
    }
  }
  QDialog::keyPressEvent(event);
}

QtDesignedWindow::QtDesignedWindow(std::string name, std::unique_ptr<DesignedFormDialog> dialog,
                                   FrameBooleans booleans)
    : name_(std::move(name)), dialog_(std::move(dialog)), booleans_(booleans) {}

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
  const int32_t width = client_width_ >= 0 ? client_width_ : ClientWidthOf(outer_size_.width(), border);
  const int32_t height = client_height_ >= 0 ? client_height_ : ClientHeightOf(outer_size_.height(), border);
  dialog_->resize(width, height);
}

void QtDesignedWindow::ApplyFrame(const WindowFrame& frame) {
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
  ResizeToDesign(frame.border);
  if (frame.border == WindowFrame::Border::Sizeable || frame.maximized) {
    dialog_->setMinimumSize(0, 0);
    dialog_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    dialog_->setFixedSize(dialog_->size());
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect placed(QPoint(0, 0), dialog_->size());
    placed.moveCenter(screen->availableGeometry().center());
    dialog_->move(placed.topLeft());
  }
  dialog_->setWindowState(frame.maximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

void QtDesignedWindow::ShowModal() { dialog_->exec(); }

void QtDesignedWindow::Close() { dialog_->done(QDialog::Rejected); }

}  // namespace kv
