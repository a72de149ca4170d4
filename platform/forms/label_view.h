#pragma once

// The label control (TLabel).

#include <QLabel>

#include "platform/forms/click_source.h"

namespace kv {

class LabelView : public ClickSource<QLabel> {
 public:
  explicit LabelView(QWidget* parent = nullptr);

  void SetAutoSize(bool on) { auto_size_ = on; }
  // Applies AutoSize: the text's size, or with word wrap the height the text
  // needs at the current width. A right-aligned label keeps its right edge,
  // a centred one its centre.
  void FitToText();

 private:
  bool auto_size_ = true;
};

}  // namespace kv
