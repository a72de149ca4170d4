#pragma once

// The skinnable button of designed windows (TMyButton): one of four pictures
// by state, an optional centred caption, latching and auto-repeat. Never
// takes the focus; paints on its parent.

#include <QString>
#include <QWidget>
#include <functional>

#include "config/controls/picture_button_state.h"
#include "platform/forms/design_picture.h"
#include "platform/forms/form_class_binding.h"

class QTimer;

namespace kv {

class PictureButton : public QWidget {
 public:
  explicit PictureButton(QWidget* parent = nullptr);

  enum class Slot { Up, Down, Over, Disable };
  // Copies the picture; shown from the next paint on.
  void SetPicture(Slot slot, const DesignPicture& picture);

  // The caption as stored (accelerator markers included, drawn as is).
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  void SetCaptionColor(const QColor& color);
  void SetAutoSize(bool on);
  void SetTransparent(bool on);
  void SetShowCaption(bool on);
  // Accepted only while AllowDown is on.
  void SetDown(bool down);
  // Turning it off releases Down.
  void SetAllowDown(bool allow);

  bool Down() const { return down_; }
  bool AllowDown() const { return allow_down_; }
  bool MouseInControl() const { return mouse_in_control_; }
  bool Pressed() const { return pressed_; }
  ButtonFace CurrentFace() const;

  void SetOnClick(std::function<void()> handler) { on_click_ = std::move(handler); }
  // Fired at the press (from_timer false) and by the repeat timer (true).
  void SetOnMousePressed(std::function<void(bool from_timer)> handler) { on_mouse_pressed_ = std::move(handler); }

  // The window's key handling: clicks when `key` is the caption's
  // accelerator and the button is enabled and showing.
  bool HandleAccelerator(QChar key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Picture {
    DesignPicture source;
    QImage transparent;  // source with its transparency applied
  };
  const Picture& PictureOf(Slot slot) const { return pictures_[static_cast<int>(slot)]; }
  bool Has(Slot slot) const { return !PictureOf(slot).source.image.isNull(); }
  void DrawPicture(QPainter& painter, Slot slot) const;
  void MouseEntered();
  void MouseLeft();
  void OnRepeat();

  Picture pictures_[4];
  QString caption_;
  QColor caption_color_ = Qt::black;
  bool auto_size_ = true;
  bool transparent_ = true;
  bool show_caption_ = false;
  bool down_ = false;
  bool allow_down_ = false;
  bool mouse_in_control_ = false;
  bool pressed_ = false;
  QTimer* repeat_timer_ = nullptr;
  std::function<void()> on_click_;
  std::function<void(bool)> on_mouse_pressed_;
};

// TMyButton's creation and own properties.
const FormClassBinding& PictureButtonBinding();

}  // namespace kv
