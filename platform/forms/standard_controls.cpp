/*
 * Maps form classes onto Qt widgets: each binding gives a factory that creates the widget at a
 * default size, setters that turn stored property values into widget calls, and a way to install a
 * click handler. Push buttons and bitmap buttons share one factory, their caption and default
 * setters, and a click installer that uses the widget's own clicked signal. Other controls install
 * ReleaseClickFilter on the widget, or on the part that receives the mouse. A page control stores
 * its ActivePage name while it is built, adds each tab sheet child as a page as it is adopted, and
 * selects the named page once all children exist.
 */
#include "platform/forms/standard_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "config/property_values.h"
#include "platform/forms/design_picture.h"
#include "platform/forms/property_choices.h"
#include "platform/forms/release_click_filter.h"

namespace kv {
namespace {

// A push button whose icon is the first of NumGlyphs side-by-side pictures.
class GlyphButton : public QPushButton {
 public:
  using QPushButton::QPushButton;
  // Showing the glyph again here means the order of Glyph.Data and NumGlyphs in the form does not
  // matter, because each setter redraws using the other's stored value.
  void SetGlyph(DesignPicture glyph) {
    glyph_ = std::move(glyph);
    ShowGlyph();
  }
  void SetNumGlyphs(int32_t count) {
    // Clamping to 1..4 keeps the division in ShowGlyph away from zero; for example 0 becomes 1 and
    // 7 becomes 4.
    count_ = std::clamp(count, 1, 4);
    ShowGlyph();
  }

 private:
  void ShowGlyph() {
    if (glyph_.image.isNull()) return;
    // Keeps only the leftmost strip of the image; for example, a 64-pixel-wide image with
    // NumGlyphs 4 shows its first 16 columns.
    const int32_t w = glyph_.image.width() / count_;
    const QImage shown = WithTransparency({glyph_.image.copy(0, 0, w, glyph_.image.height()), glyph_.bitmap});
    setIcon(QIcon(QPixmap::fromImage(shown)));
    setIconSize(shown.size());
  }

  DesignPicture glyph_;
  int32_t count_ = 1;
};

// A page control remembers its ActivePage until its sheets exist.
class PageControl : public QTabWidget {
 public:
  using QTabWidget::QTabWidget;
  // Holds the page name until childrenBuilt, because at the time the property is set no sheet has
  // been adopted yet.
  QString activePage;
};

// A tab sheet keeps its caption and tab visibility for its page control.
class TabSheet : public QWidget {
 public:
  using QWidget::QWidget;
  QString caption;
  bool tabVisible = true;
};

// The installer removes every earlier clicked connection before it connects the new handler, so
// installing a handler replaces the old one instead of adding to it, and a null handler only
// clears it.
ClickInstaller ButtonClicks(QWidget& w) {
  auto* button = &As<QAbstractButton>(w);
  return [button](std::function<void()> handler) {
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    if (handler) QObject::connect(button, &QAbstractButton::clicked, button, [handler] { handler(); });
  };
}

// Turning autoDefault off means Enter triggers a button only when its Default property makes it
// the default. The 75×25 size stays until the form's geometry overrides it.
QWidget* CreateButton(QWidget* parent, FormBuild&) {
  auto* button = new GlyphButton(parent);
  button->setAutoDefault(false);
  button->resize(75, 25);
  return button;
}

const PropertySetter kButtonCaption{
    "Caption", [](QWidget& w, const FormProperty& p, FormBuild&) { As<QPushButton>(w).setText(ToQString(StringValue(p))); }};
const PropertySetter kButtonDefault{
    "Default", [](QWidget& w, const FormProperty& p, FormBuild&) { As<QPushButton>(w).setDefault(BooleanValue(p)); }};

}  // namespace

const FormClassBinding& EditBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* {
        auto* edit = new QLineEdit(parent);
        edit->resize(121, 21);
        return edit;
      },
      .setters =
          {
              {"Text",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 As<QLineEdit>(w).setText(ToQString(StringValue(p)));
                 // Moves the cursor back to the start so that long text shows its beginning and
                 // not its end.
                 As<QLineEdit>(w).setCursorPosition(0);
               }},
              {"ReadOnly", [](QWidget& w, const FormProperty& p, FormBuild&) { As<QLineEdit>(w).setReadOnly(BooleanValue(p)); }},
              {"MaxLength",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // Zero or a negative value leaves Qt's own length limit unchanged.
                 if (IntegerValue(p) > 0) As<QLineEdit>(w).setMaxLength(IntegerValue(p));
               }},
              {"PasswordChar",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 const std::string mask = StringValue(p);
                 // Text is hidden only when the mask is non-empty and its first character is not
                 // NUL; Qt uses its own echo character, not the mask.
                 As<QLineEdit>(w).setEchoMode(mask.empty() || mask[0] == '\0' ? QLineEdit::Normal : QLineEdit::Password);
               }},
              {"BorderStyle",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 As<QLineEdit>(w).setFrame(!SameText(IdentifierValue(p), "bsNone"));
               }},
          },
      .clicks = [](QWidget& w) { return ReleaseClickFilter::Installer(&w); },
  };
  return binding;
}

const FormClassBinding& ButtonBinding() {
  static const FormClassBinding binding{
      .create = CreateButton,
      .setters = {kButtonCaption, kButtonDefault},
      .clicks = ButtonClicks,
  };
  return binding;
}

const FormClassBinding& BitBtnBinding() {
  static const FormClassBinding binding{
      .create = CreateButton,
      .setters =
          {
              kButtonCaption,
              kButtonDefault,
              {"Glyph.Data",
               [](QWidget& w, const FormProperty& p, FormBuild& build) {
                 static_cast<GlyphButton&>(w).SetGlyph(DecodePictureProperty(p, build.pictures));
               }},
              {"NumGlyphs",
               [](QWidget& w, const FormProperty& p, FormBuild&) { static_cast<GlyphButton&>(w).SetNumGlyphs(IntegerValue(p)); }},
          },
      .clicks = ButtonClicks,
  };
  return binding;
}

const FormClassBinding& CheckBoxBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* {
        auto* box = new QCheckBox(parent);
        box->resize(97, 17);
        return box;
      },
      .setters =
          {
              {"Caption", [](QWidget& w, const FormProperty& p, FormBuild&) { As<QCheckBox>(w).setText(ToQString(StringValue(p))); }},
              {"Checked", [](QWidget& w, const FormProperty& p, FormBuild&) { As<QCheckBox>(w).setChecked(BooleanValue(p)); }},
              {"State",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 static constexpr std::array<std::pair<std::string_view, Qt::CheckState>, 3> kStates{
                     {{"cbUnchecked", Qt::Unchecked}, {"cbChecked", Qt::Checked}, {"cbGrayed", Qt::PartiallyChecked}}};
                 As<QCheckBox>(w).setCheckState(Choose(p, kStates));
               }},
              {"AllowGrayed",
               [](QWidget& w, const FormProperty& p, FormBuild&) { As<QCheckBox>(w).setTristate(BooleanValue(p)); }},
              {"Alignment",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // taLeftJustify reverses the layout, so the indicator sits to the right of the
                 // caption. Every other alignment keeps the indicator on the left.
                 w.setLayoutDirection(SameText(IdentifierValue(p), "taLeftJustify") ? Qt::RightToLeft
                                                                                   : Qt::LeftToRight);
               }},
          },
      .clicks = ButtonClicks,
  };
  return binding;
}

const FormClassBinding& PageControlBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* {
        auto* pages = new PageControl(parent);
        pages->resize(289, 193);
        return pages;
      },
      .setters =
          {
              {"TabPosition",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 static constexpr std::array<std::pair<std::string_view, QTabWidget::TabPosition>, 4> kPositions{{
                     {"tpTop", QTabWidget::North},
                     {"tpBottom", QTabWidget::South},
                     {"tpLeft", QTabWidget::West},
                     {"tpRight", QTabWidget::East},
                 }};
                 As<PageControl>(w).setTabPosition(Choose(p, kPositions));
               }},
              {"Style",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // Only tsTabs keeps the framed tab look; every other style turns on document
                 // mode.
                 As<PageControl>(w).setDocumentMode(!SameText(IdentifierValue(p), "tsTabs"));
               }},
              {"HotTrack",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 As<PageControl>(w).tabBar()->setAttribute(Qt::WA_Hover, BooleanValue(p));
               }},
              {"ActivePage",
               [](QWidget& w, const FormProperty& p, FormBuild&) {
                 // The identifier is only stored here; childrenBuilt later matches it against each
                 // sheet's object name.
                 As<PageControl>(w).activePage = ToQString(IdentifierValue(p));
               }},
          },
      .clicks = [](QWidget& w) { return ReleaseClickFilter::Installer(As<PageControl>(w).tabBar()); },
      .childrenBuilt =
          [](QWidget& w) {
            auto& pages = As<PageControl>(w);
            // When several sheets match, ignoring case, the last match stays current because the
            // loop does not stop at the first one.
            if (pages.activePage.isEmpty()) return;
            for (int i = 0; i < pages.count(); ++i) {
              if (pages.widget(i)->objectName().compare(pages.activePage, Qt::CaseInsensitive) == 0)
                pages.setCurrentIndex(i);
            }
          },
      .adopt =
          [](QWidget& container, QWidget& child) {
            // Any child that is not a TabSheet returns false, so this binding does not take it as
            // a page.
            auto* sheet = dynamic_cast<TabSheet*>(&child);
            if (!sheet) return false;
            auto& pages = As<PageControl>(container);
            // The caption and tab visibility come from the sheet's own setters, which have already
            // run by the time it is adopted.
            const int index = pages.addTab(sheet, sheet->caption);
            pages.setTabVisible(index, sheet->tabVisible);
            return true;
          },
  };
  return binding;
}

const FormClassBinding& TabSheetBinding() {
  static const FormClassBinding binding{
      .create = [](QWidget* parent, FormBuild&) -> QWidget* {
        auto* sheet = new TabSheet(parent);
        // Filling the background keeps the page control's area from showing through a sheet.
        sheet->setAutoFillBackground(true);
        return sheet;
      },
      .setters =
          {
              {"Caption", [](QWidget& w, const FormProperty& p, FormBuild&) { As<TabSheet>(w).caption = ToQString(StringValue(p)); }},
              {"TabVisible", [](QWidget& w, const FormProperty& p, FormBuild&) { As<TabSheet>(w).tabVisible = BooleanValue(p); }},
          },
      .clicks = [](QWidget& w) { return ReleaseClickFilter::Installer(&w); },
  };
  return binding;
}

}  // namespace kv
