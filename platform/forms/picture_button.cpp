/*
 * Implements the picture button: a widget that paints one of four pictures, or a drawn face, by
 * state, with an optional caption, latching and auto-repeat. Mouse events update pressed_,
 * mouse_in_control_ and down_. CurrentFace passes these flags, and which pictures exist, to
 * ChooseButtonFace, and paintEvent draws the face it names. A held left press starts a timer that
 * fires on_mouse_pressed_ after 500 ms and then every 50 ms while the pointer stays inside.
 * Leaving stops the timer and entering restarts it. The binding registers every button for
 * accelerator keys and sets its caption colour from the control's font once placed.
 */
#include "platform/forms/picture_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "config/controls/caption_text.h"
#include "platform/forms/design_look.h"
#include "platform/forms/property_choices.h"

namespace kv {

PictureButton::PictureButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Moves without the left button are still ignored by mouseMoveEvent. Hover is followed through
  // enter and leave events.
  setMouseTracking(true);
}

void PictureButton::SetPicture(Slot slot, const DesignPicture& picture) {
  // The array is indexed in Slot order: Up, Down, Over, Disable.
  Picture& p = pictures_[static_cast<int>(slot)];
  p.source = picture;
  p.transparent = WithTransparency(picture);
}

void PictureButton::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void PictureButton::SetCaptionColor(const QColor& color) {
  caption_color_ = color;
  update();
}

void PictureButton::SetAutoSize(bool on) {
  auto_size_ = on;
  update();
}

void PictureButton::SetTransparent(bool on) {
  transparent_ = on;
  // Repaints at once, where the other setters only schedule a paint.
  repaint();
}

void PictureButton::SetShowCaption(bool on) {
  show_caption_ = on;
  update();
}

void PictureButton::SetDown(bool down) {
  // Ignored while AllowDown is off. Setters run in text order, so a Down value sticks only when
  // AllowDown comes before it.
  if (!allow_down_) return;
  down_ = down;
  update();
}

void PictureButton::SetAllowDown(bool allow) {
  allow_down_ = allow;
  if (!allow && down_) {
    down_ = false;
    update();
  }
}

ButtonFace PictureButton::CurrentFace() const {
  // The same four flags, in the same order, are passed to DrawsCaption in paintEvent.
  const ButtonState state{isEnabled(), mouse_in_control_, pressed_, down_};
  return ChooseButtonFace(state, {Has(Slot::Up), Has(Slot::Down), Has(Slot::Over), Has(Slot::Disable)});
}

void PictureButton::DrawPicture(QPainter& painter, Slot slot) const {
  const Picture& p = PictureOf(slot);
  // Drawn unscaled from the top left.
  painter.drawImage(0, 0, transparent_ ? p.transparent : p.source.image);
}

void PictureButton::paintEvent(QPaintEvent*) {
  // AutoSize is applied while painting: when the Up picture's size differs, the widget is resized.
  // Without an Up picture the size stays as it is.
  if (auto_size_ && Has(Slot::Up) && size() != PictureOf(Slot::Up).source.image.size()) {
    resize(PictureOf(Slot::Up).source.image.size());
  }
  QPainter painter(this);
  switch (CurrentFace()) {
    case ButtonFace::UpPicture:
      DrawPicture(painter, Slot::Up);
      break;
    case ButtonFace::DownPicture:
      DrawPicture(painter, Slot::Down);
      break;
    case ButtonFace::OverPicture:
      DrawPicture(painter, Slot::Over);
      break;
    case ButtonFace::DisablePicture:
      DrawPicture(painter, Slot::Disable);
      break;
    case ButtonFace::StandardFace:
      DrawButtonFace(painter, rect());
      break;
    case ButtonFace::SunkenEdge:
      DrawSunkenEdge(painter, rect());
      break;
  }
  // DrawsCaption decides from the state and ShowCaption whether the caption goes over the face.
  if (!DrawsCaption({isEnabled(), mouse_in_control_, pressed_, down_}, show_caption_)) return;
  painter.setFont(font());
  painter.setPen(caption_color_);
  const QFontMetrics metrics(font());
  // Centred from the text's advance and line height. drawText takes a baseline, which is why the
  // ascent is added.
  const CaptionOrigin origin =
      CentredCaptionOrigin(width(), height(), metrics.horizontalAdvance(caption_), metrics.height());
  painter.drawText(origin.x, origin.y + metrics.ascent(), caption_);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
  // Accepted for every button, so the event does not pass to the parent.
  event->accept();
  // A press also counts as the pointer being inside.
  mouse_in_control_ = true;
  // Only the left button starts a press, and only when no press is already held.
  if (event->button() != Qt::LeftButton || pressed_) return;
  // The timer is created on the first press and owned by the widget as its QObject parent.
  if (!repeat_timer_) {
    repeat_timer_ = new QTimer(this);
    connect(repeat_timer_, &QTimer::timeout, this, [this] { OnRepeat(); });
  }
  // The first repeat waits 500 ms. OnRepeat then shortens the interval to 50 ms, and every new
  // press sets it back to 500.
  repeat_timer_->setInterval(500);
  repeat_timer_->start();
  if (on_mouse_pressed_) on_mouse_pressed_(false);
  pressed_ = true;
  update();
}

void PictureButton::OnRepeat() {
  repeat_timer_->setInterval(50);
  if (on_mouse_pressed_) on_mouse_pressed_(true);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  if (pressed_) {
    repeat_timer_->stop();
    // Latching: with AllowDown on, each finished press toggles Down.
    if (allow_down_) down_ = !down_;
    pressed_ = false;
    update();
  }
  // The click fires only when the button is released over the widget. A release elsewhere still
  // ends the press and toggles Down.
  if (rect().contains(event->position().toPoint()) && on_click_) on_click_();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
  // While a button is held the widget keeps the mouse; entering and leaving
  // are then followed here.
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (rect().contains(event->position().toPoint())) {
    MouseEntered();
  } else {
    MouseLeft();
  }
}

void PictureButton::enterEvent(QEnterEvent*) { MouseEntered(); }

void PictureButton::leaveEvent(QEvent*) { MouseLeft(); }

void PictureButton::MouseEntered() {
  if (mouse_in_control_) return;
  // Coming back during a held press restarts the timer at its current interval, which may already
  // be 50 ms.
  if (pressed_ && repeat_timer_) repeat_timer_->start();
  mouse_in_control_ = true;
  update();
}

void PictureButton::MouseLeft() {
  if (!mouse_in_control_) return;
  // Leaving stops the repeating without ending the press.
  if (repeat_timer_) repeat_timer_->stop();
  mouse_in_control_ = false;
  update();
}

void PictureButton::changeEvent(QEvent* event) {
  // The face and the caption depend on the font and the enabled state.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

bool PictureButton::HandleAccelerator(QChar key) {
  const auto accelerator = AcceleratorOf(caption_.toStdString());
  // The key is upper-cased before it is compared with the accelerator.
  if (!accelerator || key.toUpper() != QChar(*accelerator)) return false;
  // A disabled or hidden button does not claim the key, so the key stays free for other handlers.
  if (!isEnabled() || !isVisible()) return false;
  if (on_click_) on_click_();
  return true;
}

namespace {

// One setter per slot. The picture is decoded from the build's budget, with no drawn size passed.
template <PictureButton::Slot slot>
void SetSlotPicture(QWidget& w, const FormProperty& p, FormBuild& build) {
  As<PictureButton>(w).SetPicture(slot, DecodePictureProperty(p, build.pictures));
}

}  // namespace

const FormClassBinding& PictureButtonBinding() {
  using Slot = PictureButton::Slot;
  // The placed hook takes the caption colour from the control's final font look.
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild& build) -> QWidget* {
        auto* button = new PictureButton(parent);
        // Set before the properties are applied, so 75x25 serves as the fallback size.
        button->resize(75, 25);
        // Listed for the window's accelerator-key handling.
        build.acceleratorKeys.push_back(button);
        return button;
      },
      .setters =
          {
              {"Caption",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<PictureButton>(w).SetCaption(ToQString(StringValue(p))); }},
              {"ButtonUp.Data", SetSlotPicture<Slot::Up>},
              {"ButtonDown.Data", SetSlotPicture<Slot::Down>},
              {"ButtonOver.Data", SetSlotPicture<Slot::Over>},
              {"ButtonDisable.Data", SetSlotPicture<Slot::Disable>},
              {"AutoSize", [](QWidget& w, const FormProperty& p, FormBuild&) { As<PictureButton>(w).SetAutoSize(BooleanValue(p)); }},
              {"Down", [](QWidget& w, const FormProperty& p, FormBuild&) { As<PictureButton>(w).SetDown(BooleanValue(p)); }},
              {"AllowDown",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<PictureButton>(w).SetAllowDown(BooleanValue(p)); }},
              {"ShowCaption",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<PictureButton>(w).SetShowCaption(BooleanValue(p)); }},
              {"Transparent",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<PictureButton>(w).SetTransparent(BooleanValue(p)); }},
          },
      .clicks = OwnClicks<PictureButton>,
      .placed = [](QWidget& w, const ControlLook& look, FormBuild&) { As<PictureButton>(w).SetCaptionColor(ToQColor(look.font.color)); },
  };
  return binding;
}

}  // namespace kv
