/*
 * Draws two bevelled halves with arrows and steps the buddy edit on a left press. The upper half
 * adds one and the lower half subtracts one. The pressed half is drawn sunken until release.
 */
#include "platform/config_window/up_down.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace kv {

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum), position_(minimum) {}

void UpDown::SetPosition(int position) {
  // The edit is rewritten on every call, so stray typed text is replaced by the clamped number.
  position_ = std::clamp(position, minimum_, maximum_);
  buddy_->setText(QString::number(position_));
}

void UpDown::Step(int delta) {
  bool number = false;
  const int typed = buddy_->text().trimmed().toInt(&number);
  // Typed text wins when it parses. With range 1..99, text 150 and delta +1, 150 clamps to 99,
  // then 99 + 1 = 100 clamps to 99. Text abc steps from the stored position instead.
  SetPosition((number ? std::clamp(typed, minimum_, maximum_) : position_) + delta);
}

void UpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int half = height() / 2;
  // The lower half takes the odd pixel: height 21 gives halves of 10 and 11.
  const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = halves[i];
    button.state |= (pressed_ == (i == 0 ? 1 : -1)) ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = halves[i].adjusted(3, 2, -3, -2);
    style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
                           &painter, this);
  }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = event->position().y() < height() / 2 ? 1 : -1;
  Step(pressed_);
  update();
}

void UpDown::mouseReleaseEvent(QMouseEvent*) {
  pressed_ = 0;
  update();
}

}  // namespace kv
