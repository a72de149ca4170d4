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
    return;
  }
  const QSize fitted = sizeHint();
  const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  int left = x();
  if (horizontal & Qt::AlignRight) left = x() + width() - fitted.width();
  if (horizontal & Qt::AlignHCenter) left = x() + (width() - fitted.width()) / 2;
  setGeometry(left, y(), fitted.width(), fitted.height());
}

}  // namespace kv
