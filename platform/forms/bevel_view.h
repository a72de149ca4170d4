#pragma once

// The bevel control (TBevel, TMyBevel): a lowered or raised box, frame or
// line along one side.

#include <QWidget>

#include "platform/forms/click_source.h"
#include "platform/forms/form_class_binding.h"

namespace kv {

class BevelView : public ClickSource<QWidget> {
 public:
  enum class Kind { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
  explicit BevelView(QWidget* parent = nullptr);

  void SetKind(Kind kind);
  void SetRaised(bool raised);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_ = Kind::Box;
  bool raised_ = false;
};

// TMyBevel's creation and own properties.
const FormClassBinding& BevelBinding();

}  // namespace kv
