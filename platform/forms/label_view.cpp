/*
 * Shows a form-text caption in a QLabel and maps the label's properties onto it. The caption is
 * kept in its stored encoding. ShowCaption converts it again each time the caption or
 * ShowAccelChar changes, so the two setters may come in either order. Alignment and Layout each
 * set one axis and keep the other. AutoSize is only recorded by its setter. FitToText applies it
 * from the placed hook, once geometry, alignment, word wrap and font are known.
 */
#include "platform/forms/label_view.h"

#include "config/controls/caption_text.h"
#include "platform/forms/property_choices.h"

namespace kv {

LabelView::LabelView(QWidget* parent) : ClickSource<QLabel>(parent) {
  // Plain text, so markup-like characters in a caption are shown literally.
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // An opaque label fills its colour (its parent's unless it has one).
  setAutoFillBackground(true);
}

void LabelView::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  ShowCaption();
}

void LabelView::SetShowAccelChar(bool on) {
  show_accel_char_ = on;
  ShowCaption();
}

// With ShowAccelChar on, DisplayedCaption gives the displayed form of the caption; with it off,
// the stored text is shown unchanged.
void LabelView::ShowCaption() { setText(ToQString(show_accel_char_ ? DisplayedCaption(caption_) : caption_)); }

void LabelView::SetHorizontalAlignment(Qt::Alignment alignment) {
  // Keeps the vertical bits: a label with AlignBottom that takes AlignRight becomes AlignRight |
  // AlignBottom.
  setAlignment(alignment | (this->alignment() & Qt::AlignVertical_Mask));
}

void LabelView::SetVerticalAlignment(Qt::Alignment alignment) {
  setAlignment(alignment | (this->alignment() & Qt::AlignHorizontal_Mask));
}

void LabelView::FitToText() {
  if (!auto_size_) return;
  // Wrapped text keeps its width and position; only the height changes to what the text needs.
  if (wordWrap()) {
    resize(width(), heightForWidth(width()));
    return;
  }
  const QSize fitted = sizeHint();
  const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  int left = x();
  // Example: x 10, width 100 and text 40 wide. Right alignment gives a left edge of 70, so the
  // right edge stays at 110. Centred gives 10 + 30 = 40.
  if (horizontal & Qt::AlignRight) left = x() + width() - fitted.width();
  if (horizontal & Qt::AlignHCenter) left = x() + (width() - fitted.width()) / 2;
  // The top edge is kept, and the height is always the hint's.
  setGeometry(left, y(), fitted.width(), fitted.height());
}

const FormClassBinding& LabelBinding() {
  // The placed hook runs after the properties, geometry and look are applied, so AutoSize fits the
  // final caption, font and width.
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* { return new LabelView(parent); },
      .setters =
          {
              {"Caption", [](QWidget& w, const FormProperty& p, FormBuild&) { As<LabelView>(w).SetCaption(StringValue(p)); }},
              {"ShowAccelChar",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<LabelView>(w).SetShowAccelChar(BooleanValue(p)); }},
              {"Alignment",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 As<LabelView>(w).SetHorizontalAlignment(HorizontalAlignmentOf(p));
               }},
              {"Layout",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // Any other identifier throws through Choose.
                 static constexpr std::array<std::pair<std::string_view, Qt::AlignmentFlag>, 3> kLayouts{
                     {{"tlTop", Qt::AlignTop}, {"tlCenter", Qt::AlignVCenter}, {"tlBottom", Qt::AlignBottom}}};
                 As<LabelView>(w).SetVerticalAlignment(Choose(p, kLayouts));
               }},
              {"AutoSize", [](QWidget& w, const FormProperty& p, FormBuild&) { As<LabelView>(w).SetAutoSize(BooleanValue(p)); }},
              {"WordWrap", [](QWidget& w, const FormProperty& p, FormBuild&) { As<LabelView>(w).setWordWrap(BooleanValue(p)); }},
              {"Transparent",
               [](QWidget& w, const FormProperty& p, FormBuild&) { w.setAutoFillBackground(!BooleanValue(p)); }},
          },
      .clicks = OwnClicks<LabelView>,
      .placed = [](QWidget& w, const ControlLook&, FormBuild&) { As<LabelView>(w).FitToText(); },
  };
  return binding;
}

}  // namespace kv
