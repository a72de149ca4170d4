#include "platform/forms/qt_designed_window_factory.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <memory>

#include "base/error.h"
#include "base/text.h"
#include "config/controls/caption_text.h"
#include "config/controls/dock_layout.h"
#include "config/controls/font_spec.h"
#include "config/controls/property_values.h"
#include "config/controls/window_frame_rules.h"
#include "config/form_classes.h"
#include "platform/forms/bevel_view.h"
#include "platform/forms/design_fonts.h"
#include "platform/forms/design_look.h"
#include "platform/forms/design_picture.h"
#include "platform/forms/designed_form_window.h"
#include "platform/forms/dock_host.h"
#include "platform/forms/image_view.h"
#include "platform/forms/label_view.h"
#include "platform/forms/memo_view.h"
#include "platform/forms/panel_view.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/release_click_filter.h"
#include "platform/forms/scene_preview.h"
#include "platform/forms/shape_view.h"
#include "platform/forms/thumbnail_grid.h"

namespace kv {
namespace {

bool IsWindowClass(std::string_view canonical) { return canonical == "TForm" || canonical == "TfmKVConfigWindow"; }

QString ToQString(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

bool Is(const FormProperty& p, std::string_view name) { return SameText(p.name, name); }

// The part of a dotted name before its first "." ("Font" of "Font.Height").
std::string_view Head(std::string_view name) { return name.substr(0, name.find('.')); }
std::string_view Tail(std::string_view name) {
  const size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

template <class Enum, size_t N>
Enum Choose(const FormProperty& p, const std::array<std::pair<std::string_view, Enum>, N>& names) {
  const std::string id = IdentifierValue(p);
  for (const auto& [text, value] : names) {
    if (SameText(text, id)) return value;
  }
  ThrowInvalidValue(p);
}

Qt::CursorShape CursorOf(const FormProperty& p) {
  static constexpr std::array<std::pair<std::string_view, int32_t>, 22> kCursors{{
      {"crDefault", 0},      {"crNone", -1},      {"crArrow", -2},      {"crCross", -3},      {"crIBeam", -4},
      {"crSizeNESW", -6},    {"crSizeNS", -7},    {"crSizeNWSE", -8},   {"crSizeWE", -9},     {"crUpArrow", -10},
      {"crHourGlass", -11},  {"crDrag", -12},     {"crNoDrop", -13},    {"crHSplit", -14},    {"crVSplit", -15},
      {"crMultiDrag", -16},  {"crSQLWait", -17},  {"crNo", -18},        {"crAppStart", -19},  {"crHelp", -20},
      {"crHandPoint", -21},  {"crSizeAll", -22},
  }};
  int32_t value = 0;
  if (p.value.kind == FormValue::Kind::Identifier) {
    value = Choose(p, kCursors);
  } else {
    value = IntegerValue(p);
  }
  switch (value) {
    case -1:
      return Qt::BlankCursor;
    case -3:
      return Qt::CrossCursor;
    case -4:
      return Qt::IBeamCursor;
    case -6:
      return Qt::SizeBDiagCursor;
    case -7:
      return Qt::SizeVerCursor;
    case -8:
      return Qt::SizeFDiagCursor;
    case -9:
      return Qt::SizeHorCursor;
    case -10:
      return Qt::UpArrowCursor;
    case -11:
    case -17:
      return Qt::WaitCursor;
    case -12:
    case -16:
      return Qt::DragCopyCursor;
    case -13:
    case -18:
      return Qt::ForbiddenCursor;
    case -14:
      return Qt::SplitHCursor;
    case -15:
      return Qt::SplitVCursor;
    case -19:
      return Qt::BusyCursor;
    case -20:
      return Qt::WhatsThisCursor;
    case -21:
      return Qt::PointingHandCursor;
    case -22:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

Qt::Alignment HorizontalAlignmentOf(const FormProperty& p) {
  static constexpr std::array<std::pair<std::string_view, Qt::AlignmentFlag>, 3> kNames{{
      {"taLeftJustify", Qt::AlignLeft},
      {"taRightJustify", Qt::AlignRight},
      {"taCenter", Qt::AlignHCenter},
  }};
  return Choose(p, kNames);
}

// What a control takes from its parent unless its text says otherwise.
struct Inherited {
  FontSpec font;
  TColor color = kClBtnFace;
  bool showHint = false;
};

// The properties every control has, gathered while walking its list.
struct CommonProperties {
  QRect geometry;
  bool hasLeft = false, hasTop = false, hasWidth = false, hasHeight = false;
  int32_t tag = 0;
  DockAlign align = DockAlign::None;
  FontSpec font;
  bool fontSet = false;
  TColor color = kClBtnFace;
  bool colorSet = false;
  bool showHint = false;
  QString hint;
  std::string caption;
  bool hasCaption = false;
  std::optional<bool> visible;
  std::optional<bool> enabled;
  std::optional<Qt::CursorShape> cursor;
};

// Reads a common property; false when the property is the class's own.
bool ReadCommon(const FormProperty& p, CommonProperties& c) {
  if (Is(p, "Left")) {
    c.geometry.moveLeft(IntegerValue(p));
  } else if (Is(p, "Top")) {
    c.geometry.moveTop(IntegerValue(p));
  } else if (Is(p, "Width")) {
    c.geometry.setWidth(std::max(0, IntegerValue(p)));
    c.hasWidth = true;
  } else if (Is(p, "Height")) {
    c.geometry.setHeight(std::max(0, IntegerValue(p)));
    c.hasHeight = true;
  } else if (Is(p, "Tag")) {
    c.tag = IntegerValue(p);
  } else if (Is(p, "Align")) {
    const auto align = DockAlignFromIdentifier(IdentifierValue(p));
    if (!align) ThrowInvalidValue(p);
    c.align = *align;
  } else if (SameText(Head(p.name), "Font") && !Tail(p.name).empty()) {
    if (ApplyFontProperty(c.font, Tail(p.name), p)) c.fontSet = true;
  } else if (Is(p, "Color")) {
    c.color = ColorValue(p);
    c.colorSet = true;
  } else if (Is(p, "ShowHint")) {
    c.showHint = BooleanValue(p);
  } else if (Is(p, "Hint")) {
    c.hint = ToQString(StringValue(p));
  } else if (Is(p, "Caption")) {
    c.caption = StringValue(p);
    c.hasCaption = true;
  } else if (Is(p, "Visible")) {
    c.visible = BooleanValue(p);
  } else if (Is(p, "Enabled")) {
    c.enabled = BooleanValue(p);
  } else if (Is(p, "Cursor")) {
    c.cursor = CursorOf(p);
  } else {
    return false;
  }
  return true;
}

std::optional<DesignPicture> PictureOf(const FormProperty& p, std::string_view name, PictureBudget& budget) {
  if (!SameText(Head(p.name), name)) return std::nullopt;
  if (p.value.kind != FormValue::Kind::Binary) return std::nullopt;
  return DecodePictureProperty(p, budget);
}

void SetTextColor(QWidget* w, TColor color) {
  QPalette palette = w->palette();
  const QColor c = ToQColor(color);
  palette.setColor(QPalette::WindowText, c);
  palette.setColor(QPalette::Text, c);
  palette.setColor(QPalette::ButtonText, c);
  w->setPalette(palette);
}

void SetBackgroundColor(QWidget* w, TColor color) {
  QPalette palette = w->palette();
  const QColor c = ToQColor(color);
  palette.setColor(QPalette::Window, c);
  palette.setColor(QPalette::Base, c);
  palette.setColor(QPalette::Button, c);
  w->setPalette(palette);
}

class Builder {
 public:
  explicit Builder(QtDesignedWindow& window) : window_(window) {}

  void BuildChildren(const FormObject& object, QWidget* container, const Inherited& inherited) {
    // The keyboard visits a container's controls by TabOrder (creation order
    // where the text gives none).
    std::vector<std::pair<int64_t, QWidget*>> tab_chain;
    for (const FormObject& child : object.children) {
      QWidget* widget = BuildControl(child, container, inherited);
      if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
      const FormProperty* order = child.Find("TabOrder");
      tab_chain.emplace_back(order ? IntegerValue(*order) : static_cast<int64_t>(tab_chain.size()), widget);
    }
    std::stable_sort(tab_chain.begin(), tab_chain.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tab_chain.size(); ++i) QWidget::setTabOrder(tab_chain[i - 1].second, tab_chain[i].second);
  }

 private:
  DockHost& HostOf(QWidget* container) {
    for (auto& [widget, host] : hosts_) {
      if (widget == container) return *host;
    }
    std::function<QRect()> client;
    if (auto* panel = dynamic_cast<PanelView*>(container)) client = [panel] { return panel->InnerRect(); };
    hosts_.emplace_back(container, new DockHost(container, client));
    return *hosts_.back().second;
  }

  QWidget* BuildControl(const FormObject& object, QWidget* container, const Inherited& inherited) {
    const auto canonical = CanonicalFormClass(object.className);
    if (!canonical) throw Error("Class " + object.className + " not found");
    if (IsWindowClass(*canonical)) throw Error("Class " + object.className + " cannot be placed in a window");

    CommonProperties common;
    common.font = inherited.font;
    common.color = inherited.color;
    common.showHint = inherited.showHint;
    std::vector<const FormProperty*> own;
    for (const FormProperty& p : object.properties) {
      if (!ReadCommon(p, common)) own.push_back(&p);
    }

    auto* tabs = qobject_cast<QTabWidget*>(container);
    QWidget* widget = nullptr;
    std::function<void(std::function<void()>)> set_click;
    const std::string cls(*canonical);
    const QString caption = ToQString(common.caption);

    if (cls == "TLabel") {
      auto* label = new LabelView(container);
      label->setText(ToQString(DisplayedCaption(common.caption)));
      Qt::Alignment horizontal = Qt::AlignLeft;
      Qt::Alignment vertical = Qt::AlignTop;
      bool transparent = false;
      for (const FormProperty* p : own) {
        if (Is(*p, "Alignment")) {
          horizontal = HorizontalAlignmentOf(*p);
        } else if (Is(*p, "Layout")) {
          static constexpr std::array<std::pair<std::string_view, Qt::AlignmentFlag>, 3> kLayouts{{
              {"tlTop", Qt::AlignTop}, {"tlCenter", Qt::AlignVCenter}, {"tlBottom", Qt::AlignBottom}}};
          vertical = Choose(*p, kLayouts);
        } else if (Is(*p, "AutoSize")) {
          label->SetAutoSize(BooleanValue(*p));
        } else if (Is(*p, "WordWrap")) {
          label->setWordWrap(BooleanValue(*p));
        } else if (Is(*p, "Transparent")) {
          transparent = BooleanValue(*p);
        } else if (Is(*p, "ShowAccelChar") && !BooleanValue(*p)) {
          label->setText(caption);
        }
      }
      label->setAlignment(horizontal | vertical);
      // An opaque label fills its colour (its parent's unless it has one).
      label->setAutoFillBackground(!transparent);
      set_click = [label](std::function<void()> h) { label->SetOnClick(std::move(h)); };
      widget = label;
    } else if (cls == "TEdit") {
      auto* edit = new QLineEdit(container);
      edit->resize(121, 21);
      for (const FormProperty* p : own) {
        if (Is(*p, "Text")) {
          edit->setText(ToQString(StringValue(*p)));
          edit->setCursorPosition(0);
        } else if (Is(*p, "ReadOnly")) {
          edit->setReadOnly(BooleanValue(*p));
        } else if (Is(*p, "MaxLength")) {
          if (IntegerValue(*p) > 0) edit->setMaxLength(IntegerValue(*p));
        } else if (Is(*p, "PasswordChar")) {
          const std::string mask = StringValue(*p);
          edit->setEchoMode(mask.empty() || mask[0] == '\0' ? QLineEdit::Normal : QLineEdit::Password);
        } else if (Is(*p, "BorderStyle")) {
          edit->setFrame(!SameText(IdentifierValue(*p), "bsNone"));
        }
      }
      set_click = ReleaseClickFilter::Installer(edit);
      widget = edit;
    } else if (cls == "TMyMemo") {
      auto* memo = new MemoView(container);
      for (const FormProperty* p : own) {
        if (Is(*p, "Text")) {
          memo->SetText(StringValue(*p));
        } else if (Is(*p, "Lines.Strings")) {
          if (p->value.kind != FormValue::Kind::StringList) ThrowInvalidValue(*p);
          memo->SetLines(p->value.items);
        } else if (Is(*p, "WordWrap")) {
          memo->setLineWrapMode(BooleanValue(*p) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        } else if (Is(*p, "ReadOnly")) {
          memo->setReadOnly(BooleanValue(*p));
        } else if (Is(*p, "ScrollBars")) {
          const std::string bars = IdentifierValue(*p);
          const bool vertical = SameText(bars, "ssVertical") || SameText(bars, "ssBoth");
          const bool horizontal = SameText(bars, "ssHorizontal") || SameText(bars, "ssBoth");
          memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
          memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        } else if (Is(*p, "BorderStyle")) {
          memo->setFrameStyle(SameText(IdentifierValue(*p), "bsNone") ? QFrame::NoFrame
                                                                        : QFrame::StyledPanel | QFrame::Sunken);
        }
      }
      set_click = ReleaseClickFilter::Installer(memo->viewport());
      widget = memo;
    } else if (cls == "TButton" || cls == "TBitBtn") {
      auto* button = new QPushButton(caption, container);
      button->setAutoDefault(false);
      button->resize(75, 25);
      int32_t glyphs = 1;
      std::optional<DesignPicture> glyph;
      for (const FormProperty* p : own) {
        if (Is(*p, "Default")) {
          button->setDefault(BooleanValue(*p));
        } else if (SameText(Head(p->name), "Glyph") && p->value.kind == FormValue::Kind::Binary) {
          glyph = DecodePictureProperty(*p, budget_);
        } else if (Is(*p, "NumGlyphs")) {
          glyphs = std::clamp(IntegerValue(*p), 1, 4);
        }
      }
      if (glyph && !glyph->image.isNull()) {
        // The first of NumGlyphs side-by-side pictures is the normal one.
        const int32_t w = glyph->image.width() / glyphs;
        DesignPicture first{glyph->image.copy(0, 0, w, glyph->image.height()), glyph->bitmap};
        const QImage shown = WithTransparency(first);
        button->setIcon(QIcon(QPixmap::fromImage(shown)));
        button->setIconSize(shown.size());
      }
      set_click = [button](std::function<void()> h) {
        QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        if (h) QObject::connect(button, &QPushButton::clicked, button, [h] { h(); });
      };
      widget = button;
    } else if (cls == "TCheckBox") {
      auto* box = new QCheckBox(caption, container);
      box->resize(97, 17);
      for (const FormProperty* p : own) {
        if (Is(*p, "Checked")) {
          box->setChecked(BooleanValue(*p));
        } else if (Is(*p, "State")) {
          static constexpr std::array<std::pair<std::string_view, Qt::CheckState>, 3> kStates{{
              {"cbUnchecked", Qt::Unchecked}, {"cbChecked", Qt::Checked}, {"cbGrayed", Qt::PartiallyChecked}}};
          box->setCheckState(Choose(*p, kStates));
        } else if (Is(*p, "AllowGrayed")) {
          box->setTristate(BooleanValue(*p));
        } else if (Is(*p, "Alignment")) {
          box->setLayoutDirection(SameText(IdentifierValue(*p), "taLeftJustify") ? Qt::RightToLeft
                                                                                 : Qt::LeftToRight);
        }
      }
      set_click = [box](std::function<void()> h) {
        QObject::disconnect(box, &QCheckBox::clicked, nullptr, nullptr);
        if (h) QObject::connect(box, &QCheckBox::clicked, box, [h] { h(); });
      };
      widget = box;
    } else if (cls == "TMyButton") {
      auto* button = new PictureButton(container);
      button->resize(75, 25);
      button->SetCaption(caption);
      for (const FormProperty* p : own) {
        if (auto picture = PictureOf(*p, "ButtonUp", budget_)) {
          button->SetPicture(PictureButton::Slot::Up, *picture);
        } else if (auto down = PictureOf(*p, "ButtonDown", budget_)) {
          button->SetPicture(PictureButton::Slot::Down, *down);
        } else if (auto over = PictureOf(*p, "ButtonOver", budget_)) {
          button->SetPicture(PictureButton::Slot::Over, *over);
        } else if (auto disable = PictureOf(*p, "ButtonDisable", budget_)) {
          button->SetPicture(PictureButton::Slot::Disable, *disable);
        } else if (Is(*p, "AutoSize")) {
          button->SetAutoSize(BooleanValue(*p));
        } else if (Is(*p, "Down")) {
          button->SetDown(BooleanValue(*p));
        } else if (Is(*p, "AllowDown")) {
          button->SetAllowDown(BooleanValue(*p));
        } else if (Is(*p, "ShowCaption")) {
          button->SetShowCaption(BooleanValue(*p));
        } else if (Is(*p, "Transparent")) {
          button->SetTransparent(BooleanValue(*p));
        }
      }
      button->SetCaptionColor(ToQColor(common.font.color));
      window_.Dialog().pictureButtons.push_back(button);
      set_click = [button](std::function<void()> h) { button->SetOnClick(std::move(h)); };
      widget = button;
    } else if (cls == "TPanel") {
      auto* panel = new PanelView(container);
      panel->SetCaption(ToQString(DisplayedCaption(common.caption)));
      static constexpr std::array<std::pair<std::string_view, PanelView::Bevel>, 4> kBevels{{
          {"bvNone", PanelView::Bevel::None},
          {"bvLowered", PanelView::Bevel::Lowered},
          {"bvRaised", PanelView::Bevel::Raised},
          {"bvSpace", PanelView::Bevel::Space},
      }};
      for (const FormProperty* p : own) {
        if (Is(*p, "BevelInner")) {
          panel->SetBevelInner(Choose(*p, kBevels));
        } else if (Is(*p, "BevelOuter")) {
          panel->SetBevelOuter(Choose(*p, kBevels));
        } else if (Is(*p, "BevelWidth")) {
          panel->SetBevelWidth(IntegerValue(*p));
        } else if (Is(*p, "BorderWidth")) {
          panel->SetBorderWidth(IntegerValue(*p));
        } else if (Is(*p, "Alignment")) {
          panel->SetAlignment(HorizontalAlignmentOf(*p));
        } else if (Is(*p, "ShowCaption") && !BooleanValue(*p)) {
          panel->SetCaption({});
        }
      }
      set_click = [panel](std::function<void()> h) { panel->SetOnClick(std::move(h)); };
      widget = panel;
    } else if (cls == "TShape" || cls == "TMyShape") {
      auto* shape = new ShapeView(container);
      QColor brush = Qt::white;
      Qt::BrushStyle brush_style = Qt::SolidPattern;
      QColor pen = Qt::black;
      int32_t pen_width = 1;
      Qt::PenStyle pen_style = Qt::SolidLine;
      for (const FormProperty* p : own) {
        if (Is(*p, "Shape")) {
          static constexpr std::array<std::pair<std::string_view, ShapeView::Kind>, 6> kKinds{{
              {"stRectangle", ShapeView::Kind::Rectangle},
              {"stSquare", ShapeView::Kind::Square},
              {"stRoundRect", ShapeView::Kind::RoundRect},
              {"stRoundSquare", ShapeView::Kind::RoundSquare},
              {"stEllipse", ShapeView::Kind::Ellipse},
              {"stCircle", ShapeView::Kind::Circle},
          }};
          shape->SetKind(Choose(*p, kKinds));
        } else if (Is(*p, "Brush.Color")) {
          brush = ToQColor(ColorValue(*p));
        } else if (Is(*p, "Brush.Style")) {
          static constexpr std::array<std::pair<std::string_view, Qt::BrushStyle>, 8> kStyles{{
              {"bsSolid", Qt::SolidPattern},
              {"bsClear", Qt::NoBrush},
              {"bsHorizontal", Qt::HorPattern},
              {"bsVertical", Qt::VerPattern},
              {"bsFDiagonal", Qt::FDiagPattern},
              {"bsBDiagonal", Qt::BDiagPattern},
              {"bsCross", Qt::CrossPattern},
              {"bsDiagCross", Qt::DiagCrossPattern},
          }};
          brush_style = Choose(*p, kStyles);
        } else if (Is(*p, "Pen.Color")) {
          pen = ToQColor(ColorValue(*p));
        } else if (Is(*p, "Pen.Width")) {
          pen_width = IntegerValue(*p);
        } else if (Is(*p, "Pen.Style")) {
          static constexpr std::array<std::pair<std::string_view, Qt::PenStyle>, 7> kStyles{{
              {"psSolid", Qt::SolidLine},
              {"psDash", Qt::DashLine},
              {"psDot", Qt::DotLine},
              {"psDashDot", Qt::DashDotLine},
              {"psDashDotDot", Qt::DashDotDotLine},
              {"psClear", Qt::NoPen},
              {"psInsideFrame", Qt::SolidLine},
          }};
          pen_style = Choose(*p, kStyles);
        }
      }
      shape->SetBrush(brush, brush_style);
      shape->SetPen(pen, pen_width, pen_style);
      set_click = [shape](std::function<void()> h) { shape->SetOnClick(std::move(h)); };
      widget = shape;
    } else if (cls == "TMyBevel") {
      auto* bevel = new BevelView(container);
      for (const FormProperty* p : own) {
        if (Is(*p, "Shape")) {
          static constexpr std::array<std::pair<std::string_view, BevelView::Kind>, 7> kKinds{{
              {"bsBox", BevelView::Kind::Box},
              {"bsFrame", BevelView::Kind::Frame},
              {"bsTopLine", BevelView::Kind::TopLine},
              {"bsBottomLine", BevelView::Kind::BottomLine},
              {"bsLeftLine", BevelView::Kind::LeftLine},
              {"bsRightLine", BevelView::Kind::RightLine},
              {"bsSpacer", BevelView::Kind::Spacer},
          }};
          bevel->SetKind(Choose(*p, kKinds));
        } else if (Is(*p, "Style")) {
          bevel->SetRaised(SameText(IdentifierValue(*p), "bsRaised"));
        }
      }
      set_click = [bevel](std::function<void()> h) { bevel->SetOnClick(std::move(h)); };
      widget = bevel;
    } else if (cls == "TImage" || cls == "TKVPreview") {
      ImageView* image = cls == "TKVPreview" ? new ScenePreview(container) : new ImageView(container);
      for (const FormProperty* p : own) {
        if (auto picture = PictureOf(*p, "Picture", budget_)) {
          image->SetPicture(*picture);
        } else if (Is(*p, "Stretch")) {
          image->SetStretch(BooleanValue(*p));
        } else if (Is(*p, "Center")) {
          image->SetCenter(BooleanValue(*p));
        } else if (Is(*p, "Proportional")) {
          image->SetProportional(BooleanValue(*p));
        } else if (Is(*p, "Transparent")) {
          image->SetTransparent(BooleanValue(*p));
        } else if (Is(*p, "AutoSize")) {
          image->SetAutoSize(BooleanValue(*p));
        }
      }
      set_click = [image](std::function<void()> h) { image->SetOnClick(std::move(h)); };
      widget = image;
    } else if (cls == "TKVThumbnail2") {
      auto* grid = new ThumbnailGrid(container);
      grid->SetGridColor(kClWindow);
      for (const FormProperty* p : own) {
        if (Is(*p, "PictureWidth")) {
          grid->SetPictureWidth(IntegerValue(*p));
        } else if (Is(*p, "PictureHeight")) {
          grid->SetPictureHeight(IntegerValue(*p));
        } else if (Is(*p, "ShowCheckBox")) {
          grid->SetShowCheckBox(BooleanValue(*p));
        } else if (Is(*p, "ShowTitle")) {
          grid->SetShowTitle(BooleanValue(*p));
        } else if (Is(*p, "MultiRows")) {
          grid->SetMultiRows(BooleanValue(*p));
        } else if (Is(*p, "BorderStyle")) {
          grid->setFrameStyle(SameText(IdentifierValue(*p), "bsNone") ? QFrame::NoFrame
                                                                        : QFrame::StyledPanel | QFrame::Sunken);
        }
      }
      if (common.colorSet) grid->SetGridColor(common.color);
      grid->SetTitleColor(common.font.color);
      set_click = ReleaseClickFilter::Installer(grid->viewport());
      widget = grid;
    } else if (cls == "TPageControl") {
      auto* pages = new QTabWidget(container);
      pages->resize(289, 193);
      for (const FormProperty* p : own) {
        if (Is(*p, "TabPosition")) {
          static constexpr std::array<std::pair<std::string_view, QTabWidget::TabPosition>, 4> kPositions{{
              {"tpTop", QTabWidget::North},
              {"tpBottom", QTabWidget::South},
              {"tpLeft", QTabWidget::West},
              {"tpRight", QTabWidget::East},
          }};
          pages->setTabPosition(Choose(*p, kPositions));
        } else if (Is(*p, "Style")) {
          pages->setDocumentMode(!SameText(IdentifierValue(*p), "tsTabs"));
        } else if (Is(*p, "HotTrack")) {
          pages->tabBar()->setAttribute(Qt::WA_Hover, BooleanValue(*p));
        }
      }
      set_click = ReleaseClickFilter::Installer(pages->tabBar());
      widget = pages;
    } else if (cls == "TTabSheet") {
      auto* sheet = new QWidget(tabs ? nullptr : container);
      sheet->setAutoFillBackground(true);
      bool tab_visible = true;
      for (const FormProperty* p : own) {
        if (Is(*p, "TabVisible")) tab_visible = BooleanValue(*p);
      }
      if (tabs) {
        const int index = tabs->addTab(sheet, caption);
        tabs->setTabVisible(index, tab_visible);
      }
      set_click = ReleaseClickFilter::Installer(sheet);
      widget = sheet;
    }

    // Position and size as designed (a class's default size where the text
    // gives none); tab sheets take their page control's area.
    if (cls != "TTabSheet" || !tabs) {
      const QRect designed(common.geometry.left(), common.geometry.top(),
                           common.hasWidth ? common.geometry.width() : widget->width(),
                           common.hasHeight ? common.geometry.height() : widget->height());
      widget->setGeometry(designed);
    }
    widget->setFont(ToQFont(common.font));
    SetTextColor(widget, common.font.color);
    if (common.colorSet && cls != "TKVThumbnail2") SetBackgroundColor(widget, common.color);
    if (common.showHint && !common.hint.isEmpty()) widget->setToolTip(common.hint);
    if (common.cursor) widget->setCursor(*common.cursor);
    if (common.enabled) widget->setEnabled(*common.enabled);
    if (auto* label = dynamic_cast<LabelView*>(widget)) label->FitToText();
    if (auto* image = dynamic_cast<ImageView*>(widget)) image->FitToPicture();
    if (common.visible && !(cls == "TTabSheet" && tabs)) widget->setVisible(*common.visible);

    window_.AddControl(std::make_unique<FormControl>(widget, object.name, cls, common.tag, std::move(set_click)));
    if (common.align != DockAlign::None && !(cls == "TTabSheet" && tabs)) HostOf(container).Add(widget, common.align);

    Inherited mine{common.font, common.color, common.showHint};
    BuildChildren(object, widget, mine);

    if (tabs == nullptr && cls == "TPageControl") {
      // ActivePage names one of the sheets just built.
      for (const FormProperty* p : own) {
        if (!Is(*p, "ActivePage")) continue;
        auto* pages = static_cast<QTabWidget*>(widget);
        const QString wanted = ToQString(IdentifierValue(*p));
        for (int i = 0; i < pages->count(); ++i) {
          if (pages->widget(i)->objectName().compare(wanted, Qt::CaseInsensitive) == 0) pages->setCurrentIndex(i);
        }
      }
    }
    widget->setObjectName(ToQString(object.name));
    return widget;
  }

  QtDesignedWindow& window_;
  std::vector<std::pair<QWidget*, DockHost*>> hosts_;
  PictureBudget budget_ = WindowPictureBudget();
};

}  // namespace

std::unique_ptr<DesignedWindow> QtDesignedWindowFactory::Create(const FormObject& form) {
  RegisterDesignFonts();
  const auto canonical = CanonicalFormClass(form.className);
  if (!canonical) throw Error("Class " + form.className + " not found");
  if (!IsWindowClass(*canonical)) throw Error("Class " + form.className + " is not a window");

  auto dialog = std::make_unique<DesignedFormDialog>();
  DesignedFormDialog* raw = dialog.get();
  FrameBooleans booleans;
  Inherited look;
  std::optional<int32_t> client_width;
  std::optional<int32_t> client_height;
  int32_t width = 588;
  int32_t height = 478;
  QString caption;
  for (const FormProperty& p : form.properties) {
    if (Is(p, "Caption")) {
      caption = ToQString(std::string(WindowTitle(StringValue(p))));
    } else if (Is(p, "Color")) {
      look.color = ColorValue(p);
    } else if (SameText(Head(p.name), "Font") && !Tail(p.name).empty()) {
      ApplyFontProperty(look.font, Tail(p.name), p);
    } else if (Is(p, "ShowHint")) {
      look.showHint = BooleanValue(p);
    } else if (Is(p, "NoFrame")) {
      booleans.noFrame = BooleanValue(p);
    } else if (Is(p, "Sizeable")) {
      booleans.sizeable = BooleanValue(p);
    } else if (Is(p, "ShowButtons")) {
      booleans.showButtons = BooleanValue(p);
    } else if (Is(p, "MaximizeButton")) {
      booleans.maximizeButton = BooleanValue(p);
    } else if (Is(p, "MinimizeButton")) {
      booleans.minimizeButton = BooleanValue(p);
    } else if (Is(p, "MaximizeOnShow")) {
      booleans.maximizeOnShow = BooleanValue(p);
    } else if (Is(p, "Width")) {
      width = IntegerValue(p);
      client_width.reset();
    } else if (Is(p, "Height")) {
      height = IntegerValue(p);
      client_height.reset();
    } else if (Is(p, "ClientWidth")) {
      client_width = IntegerValue(p);
    } else if (Is(p, "ClientHeight")) {
      client_height = IntegerValue(p);
    }
  }
  auto window = std::make_unique<QtDesignedWindow>(form.name, std::move(dialog), booleans);
  window->SetDesignedOuterSize(width, height);
  if (client_width) window->SetDesignedClientWidth(*client_width);
  if (client_height) window->SetDesignedClientHeight(*client_height);
  window->ResizeToDesign(ResolveWindowFrame(booleans).border);
  raw->setObjectName(ToQString(form.name));
  raw->setWindowTitle(caption);
  raw->setFont(ToQFont(look.font));
  SetBackgroundColor(raw, look.color);
  SetTextColor(raw, look.font.color);

  Builder builder(*window);
  builder.BuildChildren(form, raw, look);
  return window;
}

}  // namespace kv
