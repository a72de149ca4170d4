#include "platform/forms/memo_view.h"

#include "base/text.h"

namespace kv {

MemoView::MemoView(QWidget* parent) : QPlainTextEdit(parent) {
  resize(185, 89);
  // ScrollBars = ssNone unless the text says otherwise.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::string MemoView::Text() const {
  std::string text;
  const QStringList lines = toPlainText().split(QLatin1Char('\n'));
  if (toPlainText().isEmpty()) return text;
  for (const QString& line : lines) text += Utf8ToCp1252(line.toStdString()) + "\r\n";
  return text;
}

void MemoView::SetText(std::string_view text) { SetLines(SplitLines(text)); }

void MemoView::SetLines(const std::vector<std::string>& lines) {
  QStringList shown;
  for (const auto& line : lines) shown << QString::fromStdString(Cp1252ToUtf8(line));
  setPlainText(shown.join(QLatin1Char('\n')));
}

}  // namespace kv
