#pragma once

// The label control (TLabel).

#include <QLabel>
#include <string>

#include "platform/forms/click_source.h"
#include "platform/forms/form_class_binding.h"

namespace kv {

class LabelView : public ClickSource<QLabel> {
 public:
  explicit LabelView(QWidget* parent = nullptr);

  // The caption as stored (Windows-1252): "&" marks the accelerator unless
  // ShowAccelChar is off.
  void SetCaption(std::string caption);
  void SetShowAccelChar(bool on);
  void SetHorizontalAlignment(Qt::Alignment alignment);
  void SetVerticalAlignment(Qt::Alignment alignment);
  void SetAutoSize(bool on) { auto_size_ = on; }
  // Applies AutoSize: the text's size, or with word wrap the height the text
  // needs at the current width. A right-aligned label keeps its right edge,
  // a centred one its centre.
  void FitToText();

 private:
  void ShowCaption();

  std::string caption_;
  bool show_accel_char_ = true;
  bool auto_size_ = true;
};

// TLabel's creation and own properties.
const FormClassBinding& LabelBinding();

}  // namespace kv
