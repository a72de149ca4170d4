#pragma once

// The memo control (TMyMemo): lines of text, settable as one text.

#include <QPlainTextEdit>
#include <string>

#include "platform/forms/form_class_binding.h"

namespace kv {

class MemoView : public QPlainTextEdit {
 public:
  explicit MemoView(QWidget* parent = nullptr);

  // The lines joined, each followed by CR LF (Windows-1252).
  std::string Text() const;
  // Replaces the lines by the text split at its line breaks (CR LF, LF, CR).
  void SetText(std::string_view text);
  void SetLines(const std::vector<std::string>& lines);
};

// TMyMemo's creation and own properties.
const FormClassBinding& MemoBinding();

}  // namespace kv
