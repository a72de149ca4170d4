/*
 * Backs the memo control with a QPlainTextEdit and converts between its content and Windows-1252
 * lines. The Text and Lines.Strings properties both end in SetLines, which converts each line to
 * UTF-8 and joins the lines with LF. Text reads the widget back, converts each line to
 * Windows-1252 and ends every line with CR LF. ScrollBars and WordWrap map onto Qt policies.
 * Clicks are taken from the viewport, which is where a scroll area's mouse events arrive.
 */
#include "platform/forms/memo_view.h"

#include "base/text.h"
#include "platform/forms/property_choices.h"
#include "platform/forms/release_click_filter.h"

namespace kv {

MemoView::MemoView(QWidget* parent) : QPlainTextEdit(parent) {
  // The fallback size when the text gives none.
  resize(185, 89);
  // ScrollBars = ssNone unless the text says otherwise.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both bars start off. The ScrollBars setter replaces both policies together.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::string MemoView::Text() const {
  std::string text;
  const QStringList lines = toPlainText().split(QLatin1Char('\n'));
  // An empty memo gives an empty string rather than one CR LF. Otherwise every line gets CR LF,
  // the last line included: "a\nb" gives "a\r\nb\r\n".
  if (toPlainText().isEmpty()) return text;
  for (const QString& line : lines) text += Utf8ToCp1252(line.toStdString()) + "\r\n";
  return text;
}

void MemoView::SetText(std::string_view text) { SetLines(SplitLines(text)); }

void MemoView::SetLines(const std::vector<std::string>& lines) {
  QStringList shown;
  for (const auto& line : lines) shown << QString::fromStdString(Cp1252ToUtf8(line));
  // Joining with LF: the lines {"a","b"} become "a\nb", which Text reads back as "a\r\nb\r\n".
  setPlainText(shown.join(QLatin1Char('\n')));
}

const FormClassBinding& MemoBinding() {
  // Clicks come from a filter installed on the viewport, not on the edit itself.
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new MemoView(parent); },
      .setters =
          {
              {"Text", [](QWidget& w, const FormProperty& p, FormBuild&) { As<MemoView>(w).SetText(StringValue(p)); }},
              {"Lines.Strings",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // Lines.Strings must be a string list; a value of any other kind is rejected as
                 // invalid.
                 if (p.value.kind != FormValue::Kind::StringList) ThrowInvalidValue(p);
                 As<MemoView>(w).SetLines(p.value.items);
               }},
              {"WordWrap",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 As<MemoView>(w).setLineWrapMode(BooleanValue(p) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
               }},
              {"ReadOnly", [](QWidget& w, const FormProperty& p, FormBuild&) { As<MemoView>(w).setReadOnly(BooleanValue(p)); }},
              {"ScrollBars",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 const std::string bars = IdentifierValue(p);
                 // Compared without regard to case. Any identifier other than ssVertical,
                 // ssHorizontal and ssBoth, ssNone included, turns both bars off.
                 const bool vertical = SameText(bars, "ssVertical") || SameText(bars, "ssBoth");
                 const bool horizontal = SameText(bars, "ssHorizontal") || SameText(bars, "ssBoth");
                 As<MemoView>(w).setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                 As<MemoView>(w).setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
               }},
              {"BorderStyle",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<MemoView>(w).setFrameStyle(FrameStyleOf(p)); }},
          },
      .clicks = [](QWidget& w) { return ReleaseClickFilter::Installer(As<MemoView>(w).viewport()); },
  };
  return binding;
}

}  // namespace kv
