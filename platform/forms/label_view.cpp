#include "platform/forms/label_view.h"

namespace kv {

LabelView::LabelView(QWidget* parent) : ClickSource<QLabel>(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void LabelView::FitToText() {
  if (!auto_size_) return;
  if (wordWrap()) {
    resize(width(), heightForWidth(width()));
  } else {
    resize(sizeHint());
  }
}

}  // namespace kv
