#pragma once

#include <QWidget>

class QLineEdit;

namespace kv {

// Two arrow buttons attached to an edit: they step the position within
// [minimum, maximum] and show it in the edit. The edit's own text is taken
// as the position when it holds a number.
class UpDown : public QWidget {
 public:
  UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent);
  int Position() const { return position_; }
  void SetPosition(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Step(int delta);

  QLineEdit* buddy_;
  int minimum_;
  int maximum_;
  int position_;
  int pressed_ = 0;  // +1 upper arrow, -1 lower arrow
};

}  // namespace kv
