// Windows built from form trees: controls, properties, docking, frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "base/error.h"
#include "config/controls/window_frame_rules.h"
#include "platform/forms/designed_form_window.h"
#include "platform/forms/image_view.h"
#include "platform/forms/memo_view.h"
#include "platform/forms/panel_view.h"
#include "platform/forms/qt_designed_window_factory.h"
#include "tests/forms_qt/forms_fixture.h"

#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status
#undef Unsorted

namespace kv {
namespace {

using test::Bool;
using test::Ident;
using test::Int;
using test::Object;
using test::Str;

// Walks the window's controls in the order Controls() gives and returns the Qt widget of the first
// one whose name matches exactly; the cast relies on each control from this factory being a
// FormControl.
QWidget* WidgetOf(DesignedWindow& window, const std::string& name) {
  for (DesignedControl* control : window.Controls()) {
    if (control->Name() == name) return static_cast<FormControl*>(control)->Widget();
  }
  // No control carries the name.
  return nullptr;
}

// Reaches the Qt dialog behind the abstract window, so tests can check its size, palette, flags
// and visibility directly.
QDialog& DialogOf(DesignedWindow& window) { return static_cast<QtDesignedWindow&>(window).Dialog(); }

// A form with no properties at all shows the defaults the factory fills in.
TEST(WindowFactory, BuiltInLookWhereTheTextSaysNothing) {
  QtDesignedWindowFactory factory;
  auto window = factory.Create(Object("MainWindow", "TfmKVConfigWindow", {}));
  QDialog& dialog = DialogOf(*window);
  EXPECT_EQ(window->Name(), "MainWindow");
  // 588 x 478 outside a single border with a caption.
  EXPECT_EQ(dialog.size(), QSize(582, 453));
  // rgb() keeps alpha in its top byte, so masking with 0xFFFFFF compares the colour alone.
  EXPECT_EQ(dialog.palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xF0F0F0u);
  // QFontInfo reports the family the font system actually matched, not just the one requested.
  EXPECT_EQ(QFontInfo(dialog.font()).family(), "MS Sans Serif");
  EXPECT_EQ(dialog.font().pixelSize(), 11);
  EXPECT_EQ(static_cast<QtDesignedWindow&>(*window).Frame().border, WindowFrame::Border::Single);
  // Without ShowButtons the frame gets no system menu; the next test turns it on.
  EXPECT_FALSE(static_cast<QtDesignedWindow&>(*window).Frame().systemMenu);
}

TEST(WindowFactory, ControlsInCreationOrderWithTheirProperties) {
  QtDesignedWindowFactory factory;
  const FormObject form = Object(
      "About", "TfmKVConfigWindow",
      {Str("Caption", "About Bob's Saver"), Int("ClientWidth", 300), Int("ClientHeight", 200),
       Ident("Color", "clWhite"), Bool("ShowButtons", true), Str("Font.Name", "Tahoma")},
      {
          Object("Panel1", "TPanel", {Int("Left", 10), Int("Top", 10), Int("Width", 120), Int("Height", 60),
                                      Int("Tag", 3), Str("Caption", "")},
                 {Object("Label1", "tlabel",
                         {Int("Left", 4), Int("Top", 5), Str("Caption", "&Hello"), Int("Font.Height", -16),
                          Ident("Font.Color", "clRed"), Int("Tag", 1)})}),
          Object("Edit1", "TEdit", {Int("Left", 10), Int("Top", 80), Str("Text", "typed")}),
          Object("Memo1", "TMyMemo", {Str("Text", "a\r\nb")}),
          Object("Pages", "TPageControl", {Int("Left", 150), Int("Top", 10), Ident("ActivePage", "Second")},
                 {Object("First", "TTabSheet", {Str("Caption", "One")}),
                  Object("Second", "TTabSheet", {Str("Caption", "Two")})}),
      });
  auto window = factory.Create(form);
  QDialog& dialog = DialogOf(*window);
  EXPECT_EQ(dialog.windowTitle(), "About Bob's Saver");
  // ClientWidth and ClientHeight set the dialog's inner size, so it comes out at exactly 300 x
  // 200.
  EXPECT_EQ(dialog.size(), QSize(300, 200));
  EXPECT_TRUE(static_cast<QtDesignedWindow&>(*window).Frame().systemMenu);

  std::vector<std::string> names;
  std::vector<std::string> classes;
  for (DesignedControl* c : window->Controls()) {
    names.push_back(c->Name());
    classes.push_back(c->ClassName());
  }
  // Creation order is depth first: each parent comes before its children, as Panel1 before Label1
  // and Pages before First and Second.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel1", "Label1", "Edit1", "Memo1", "Pages", "First", "Second"}));
  // Label1 was declared as tlabel; class names match regardless of case and come back in the
  // registered spelling.
  EXPECT_EQ(classes, (std::vector<std::string>{"TPanel", "TLabel", "TEdit", "TMyMemo", "TPageControl", "TTabSheet",
                                               "TTabSheet"}));
  // Controls()[0] is Panel1, whose Tag was 3.
  EXPECT_EQ(window->Controls()[0]->Tag(), 3);

  auto* label = static_cast<QLabel*>(WidgetOf(*window, "Label1"));
  // Label1 was nested in Panel1, so its widget is parented to the panel's widget and its position
  // is relative to the panel.
  EXPECT_EQ(label->parentWidget(), WidgetOf(*window, "Panel1"));
  EXPECT_EQ(label->pos(), QPoint(4, 5));
  // The single ampersand marks the accelerator and is not drawn.
  EXPECT_EQ(label->text(), "Hello");
  // A Font.Height of -16 becomes a pixel size of 16.
  EXPECT_EQ(label->font().pixelSize(), 16);
  // The window's face reaches the label through its panel.
  EXPECT_EQ(QFontInfo(label->font()).family(), "Tahoma");
  // clRed arrives as 0xFF0000 once alpha is masked off.
  EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0xFF0000u);
  EXPECT_GT(label->width(), 0);  // AutoSize

  EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(*window, "Edit1"))->text(), "typed");
  // The memo stores "a\r\nb" as two lines and returns them with every line, the last included,
  // ended by CR LF.
  EXPECT_EQ(static_cast<MemoView*>(WidgetOf(*window, "Memo1"))->Text(), "a\r\nb\r\n");
  auto* pages = static_cast<QTabWidget*>(WidgetOf(*window, "Pages"));
  EXPECT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(0), "One");
  // ActivePage names the sheet Second, which sits at tab index 1.
  EXPECT_EQ(pages->currentIndex(), 1);
}

// Cases a review of the classes found: auto-size labels keep their aligned
// edge, panel captions take accelerators, memos have no scroll bars unless
// asked, AutoSize images take their picture's size, picture buttons answer
// digit accelerators, TabOrder orders the keyboard.
TEST(WindowFactory, ClassesKeepTheirDesignedBehaviour) {
  QtDesignedWindowFactory factory;
  auto window = factory.Create(Object(
      "W", "TfmKVConfigWindow", {Int("ClientWidth", 400), Int("ClientHeight", 300)},
      {
          Object("Right", "TLabel", {Int("Left", 100), Int("Top", 0), Int("Width", 200), Str("Caption", "Hi"),
                                     Ident("Alignment", "taRightJustify")}),
          Object("Centre", "TLabel", {Int("Left", 100), Int("Top", 30), Int("Width", 200), Str("Caption", "Hi"),
                                      Ident("Alignment", "taCenter")}),
          Object("Pnl", "TPanel", {Str("Caption", "&Save && go")}),
          Object("Memo", "TMyMemo", {Str("Text", "a")}),
          Object("Img", "TImage", {Int("Width", 100), Int("Height", 100), Bool("AutoSize", true),
                                   test::BitmapPicture("Picture.Data", Bitmap32(30, 20, 0xFF00FF00u))}),
          Object("Btn1", "TMyButton", {Str("Caption", "&1")}),
          Object("EditA", "TEdit", {Int("TabOrder", 2)}),
          Object("EditB", "TEdit", {Int("TabOrder", 0)}),
          Object("EditC", "TEdit", {Int("TabOrder", 1)}),
      }));
  const QRect right = WidgetOf(*window, "Right")->geometry();
  // Left 100 plus Width 200 puts the designed right edge at 300; auto-size shrinks the label to
  // its text but keeps that edge.
  EXPECT_EQ(right.x() + right.width(), 300);
  EXPECT_LT(right.width(), 200);
  const QRect centre = WidgetOf(*window, "Centre")->geometry();
  // The designed centre is 100 + 200 / 2 = 200; halving an odd width can round by one pixel, hence
  // the tolerance.
  EXPECT_NEAR(centre.x() + centre.width() / 2, 200, 1);
  // A single & is dropped as the accelerator mark and && collapses to one literal &.
  EXPECT_EQ(static_cast<PanelView*>(WidgetOf(*window, "Pnl"))->Caption(), "Save & go");
  // This memo sets no scroll-bar property, so the vertical bar stays off.
  EXPECT_EQ(static_cast<MemoView*>(WidgetOf(*window, "Memo"))->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // AutoSize replaces the designed 100 x 100 with the picture's 30 x 20.
  EXPECT_EQ(WidgetOf(*window, "Img")->size(), QSize(30, 20));

  QDialog& dialog = DialogOf(*window);
  // Keyboard focus and key clicks only take effect on a shown, exposed and active window, hence
  // these three steps first.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QApplication::setActiveWindow(&dialog);
  // TabOrder runs EditB (0), EditC (1), EditA (2), which differs from the creation order A, B, C.
  WidgetOf(*window, "EditB")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*window, "EditC"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*window, "EditA"));
  int clicks = 0;
  for (DesignedControl* control : window->Controls()) {
    if (control->Name() == "Btn1") control->SetClickHandler([&] { ++clicks; });
  }
  // Alt+1 matches the &1 accelerator in the button caption and must fire its click handler once.
  QTest::keyClick(&dialog, Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(clicks, 1);
  dialog.hide();
}

// A JPEG picture stretched smaller than it is decodes at the smallest scale
// that still covers the control, and the window's budget counts only that;
// drawn 1:1 (or sized to the picture) it decodes whole.
TEST(WindowFactory, AJpegDrawnSmallIsDecodedSmall) {
  const Bitmap32 photo(1600, 1200, 0xFF3060C0u);
  // Each case adds properties to a 40 x 30 image holding the 1600 x 1200 photo, and gives the size
  // the picture must be decoded at.
  struct Case {
    std::vector<FormProperty> properties;
    QSize decoded;
  } cases[] = {
      {{Bool("Stretch", true)}, QSize(200, 150)},  // 1/8 covers 40 x 30
      {{Int("Width", 600), Int("Height", 300), Bool("Stretch", true)}, QSize(600, 450)},  // 3/8
      {{Int("Width", 600), Int("Height", 300), Bool("Stretch", true), Bool("Proportional", true)},
       QSize(400, 300)},  // drawn 400 x 300: 1/4
      {{}, QSize(1600, 1200)},
      {{Bool("Stretch", true), Bool("AutoSize", true)}, QSize(1600, 1200)},
  };
  // Scales step in eighths of 1600 x 1200: 1/8 gives 200 x 150, already covering 40 x 30; a
  // 600-wide stretch needs 600 / 1600 = 3/8, so 600 x 450; proportional fitting into 600 x 300 is
  // bound by 300 / 1200 = 1/4, so 400 x 300.
  for (Case& c : cases) {
    std::vector<FormProperty> properties = {Int("Width", 40), Int("Height", 30),
                                            test::JpegPicture("Picture.Data", photo)};
    // The case's properties go after the defaults, and a later Width or Height wins over the 40 x
    // 30 given first.
    properties.insert(properties.end(), c.properties.begin(), c.properties.end());
    QtDesignedWindowFactory factory;
    auto window = factory.Create(Object("W", "TForm", {Int("ClientWidth", 700), Int("ClientHeight", 300)},
                                        {Object("Img", "TImage", properties)}));
    const QImage& image = static_cast<ImageView*>(WidgetOf(*window, "Img"))->Picture().image;
    EXPECT_EQ(image.size(), c.decoded);
    // The photo is one solid colour, so at any scale the middle pixel must stay within 3 of each
    // channel despite JPEG loss.
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_NEAR(qRed(middle), 0x30, 3);
    EXPECT_NEAR(qGreen(middle), 0x60, 3);
    EXPECT_NEAR(qBlue(middle), 0xC0, 3);
  }
}

TEST(WindowFactory, UnknownClassOrBadValueMakesNoWindow) {
  QtDesignedWindowFactory factory;
  try {
    factory.Create(Object("W", "TfmKVConfigWindow", {}, {Object("X", "TTreeView", {})}));
    FAIL() << "no error";
  } catch (const Error& e) {
    // The message names the unknown class.
    EXPECT_STREQ(e.what(), "Class TTreeView not found");
  }
  // A root object of a control class such as TLabel is refused; TForm and TfmKVConfigWindow are
  // accepted as roots.
  EXPECT_THROW(factory.Create(Object("W", "TLabel", {})), Error);
  // An Align identifier outside the known set is an error, not a default.
  EXPECT_THROW(factory.Create(Object("W", "TfmKVConfigWindow", {}, {Object("L", "TLabel", {Ident("Align", "alSideways")})})),
               Error);
  // Color must be an identifier such as clWhite; a string value is refused.
  EXPECT_THROW(factory.Create(Object("W", "TfmKVConfigWindow", {Str("Color", "red")})), Error);
}

TEST(WindowFactory, AlignedControlsDockTopBottomLeftRightThenClient) {
  QtDesignedWindowFactory factory;
  auto window = factory.Create(Object(
      "W", "TfmKVConfigWindow", {Int("ClientWidth", 400), Int("ClientHeight", 300), Bool("Sizeable", true)},
      {
          Object("Fill", "TPanel", {Ident("Align", "alClient")}),
          Object("West", "TPanel", {Ident("Align", "alLeft"), Int("Width", 50)}),
          Object("Header", "TPanel", {Ident("Align", "alTop"), Int("Height", 30)}),
          Object("Footer", "TPanel", {Ident("Align", "alBottom"), Int("Height", 20)}),
          Object("East", "TPanel", {Ident("Align", "alRight"), Int("Width", 40)},
                 {Object("Inner", "TMyBevel", {Ident("Align", "alClient")})}),
      }));
  // Top and bottom docks take the full width first: Header at y 0, Footer at 300 - 20 = 280,
  // leaving 250 rows from y 30. Left and right then share that band, East at 400 - 40 = 360, and
  // Fill gets 400 - 50 - 40 = 310 from x 50. This holds even though Fill was declared first.
  EXPECT_EQ(WidgetOf(*window, "Header")->geometry(), QRect(0, 0, 400, 30));
  EXPECT_EQ(WidgetOf(*window, "Footer")->geometry(), QRect(0, 280, 400, 20));
  EXPECT_EQ(WidgetOf(*window, "West")->geometry(), QRect(0, 30, 50, 250));
  EXPECT_EQ(WidgetOf(*window, "East")->geometry(), QRect(360, 30, 40, 250));
  EXPECT_EQ(WidgetOf(*window, "Fill")->geometry(), QRect(50, 30, 310, 250));
  // Inside a panel, children dock within its bevel.
  EXPECT_EQ(WidgetOf(*window, "Inner")->geometry(), QRect(1, 1, 38, 248));

  // Hiding a docked control gives its room to the others.
  for (DesignedControl* c : window->Controls()) {
    // Hiding through the control, not the widget, must trigger docking again.
    if (c->Name() == "Header") c->SetVisible(false);
  }
  // With Header gone, Fill starts at y 0 and runs to the footer: 300 - 20 = 280 rows.
  EXPECT_EQ(WidgetOf(*window, "Fill")->geometry(), QRect(50, 0, 310, 280));
  // A resized window docks again.
  DialogOf(*window).show();
  DialogOf(*window).resize(500, 300);
  // Lets the resize event reach the docking before the geometry is read.
  QApplication::processEvents();
  // Only the width changed: 500 - 50 - 40 = 410.
  EXPECT_EQ(WidgetOf(*window, "Fill")->geometry(), QRect(50, 0, 410, 280));
  DialogOf(*window).hide();
}

// A window larger than the screen keeps its top-left on the screen.
TEST(WindowFactory, AWindowLargerThanTheScreenKeepsItsTopLeftOnIt) {
  QtDesignedWindowFactory factory;
  auto window = factory.Create(Object("Big", "TfmKVConfigWindow", {Int("ClientWidth", 3000), Int("ClientHeight", 2500)}));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // A 3000 x 2500 window cannot be centred on the screen, so its position is clamped to the
  // available area's top-left corner.
  EXPECT_EQ(DialogOf(*window).pos(), area.topLeft());
}

// The window is framed once, from the six booleans its text sets.
TEST(WindowFactory, FrameFromTheSixBooleans) {
  struct Case {
    std::vector<FormProperty> properties;
    WindowFrame::Border border;
    bool systemMenu, maximize, minimize, maximized;
  };
  // NoFrame outranks Sizeable; the system menu and maximize button need ShowButtons, while the
  // minimize flag and MaximizeOnShow are recorded without it.
  const Case cases[] = {
      {{}, WindowFrame::Border::Single, false, false, false, false},
      {{Bool("NoFrame", true), Bool("Sizeable", true)}, WindowFrame::Border::None, false, false, false, false},
      {{Bool("Sizeable", true), Bool("ShowButtons", true), Bool("MaximizeButton", true)},
       WindowFrame::Border::Sizeable,
       true,
       true,
       false,
       false},
      {{Bool("MinimizeButton", true), Bool("MaximizeOnShow", true)},
       WindowFrame::Border::Single,
       false,
       false,
       true,
       true},
  };
  QtDesignedWindowFactory factory;
  for (const Case& c : cases) {
    // One factory serves every case; each Create builds a fresh window.
    auto window = factory.Create(Object("MainWindow", "TfmKVConfigWindow", c.properties));
    const WindowFrame& f = static_cast<QtDesignedWindow&>(*window).Frame();
    EXPECT_EQ(f.border, c.border);
    EXPECT_EQ(f.systemMenu, c.systemMenu);
    EXPECT_EQ(f.maximizeButton, c.maximize);
    EXPECT_EQ(f.minimizeButton, c.minimize);
    EXPECT_EQ(f.maximized, c.maximized);
  }
}

TEST(WindowFactory, FrameFlagsCentringAndShowCloseHooks) {
  QtDesignedWindowFactory factory;
  struct Case {
    FrameBooleans booleans;
    bool frameless;
    bool close_button;
    bool minimize_button;
  };
  // The second case shows NoFrame winning over Sizeable. In the last, minimizeButton alone yields
  // no Qt minimize hint, because the buttons appear only with showButtons.
  const Case cases[] = {
      {{}, false, false, false},
      {{.noFrame = true, .sizeable = true}, true, false, false},
      {{.showButtons = true, .minimizeButton = true}, false, true, true},
      {{.minimizeButton = true}, false, false, false},
  };
  for (const Case& c : cases) {
    auto window = factory.Create(Object("W", "TfmKVConfigWindow", {Int("Width", 400), Int("Height", 300)}));
    // The frame is applied from booleans directly, bypassing the form's text.
    static_cast<QtDesignedWindow&>(*window).ApplyFrame(ResolveWindowFrame(c.booleans));
    const Qt::WindowFlags flags = DialogOf(*window).windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.frameless);
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close_button);
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize_button);
    // Width and Height give the outer size. A framed dialog loses the frame, 400 - 394 = 6 across
    // and 300 - 275 = 25 down, while a frameless one keeps all 400 x 300.
    const QSize expected = c.frameless ? QSize(400, 300) : QSize(394, 275);
    EXPECT_EQ(DialogOf(*window).size(), expected);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A Manhattan distance of at most 2 pixels allows for rounding when halving odd sizes.
    EXPECT_LE((DialogOf(*window).geometry().center() - centre).manhattanLength(), 2);
  }

  auto window = factory.Create(Object("Hooks", "TfmKVConfigWindow", {}, {Object("L", "TLabel", {})}));
  static_cast<QtDesignedWindow&>(*window).ApplyFrame(ResolveWindowFrame({}));
  int shows = 0;
  int closes = 0;
  bool label_shown_at_show = false;
  // The show hook can change controls before the user sees them. Close is queued with a zero
  // timer, so it runs from the event loop after the hook returns.
  window->SetOnShow([&] {
    ++shows;
    window->Controls()[0]->SetVisible(true);
    label_shown_at_show = true;
    QTimer::singleShot(0, [&] { window->Close(); });
  });
  window->SetOnClose([&] { ++closes; });
  window->ShowModal();
  // Close must have ended ShowModal and run the close hook exactly once.
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(label_shown_at_show);

  // Escape leaves a framed window open; a frameless one closes by it, running
  // the close hook once.
  bool open_after_escape = false;
  // Replacing the show hook drops the first one, so the label is not touched again.
  window->SetOnShow([&] {
    QTimer::singleShot(0, [&] {
      QTest::keyClick(&DialogOf(*window), Qt::Key_Escape);
      open_after_escape = DialogOf(*window).isVisible();
      window->Close();
    });
  });
  window->ShowModal();
  EXPECT_TRUE(open_after_escape);
  // The framed window stayed open after Escape; only the explicit Close ran the hook.
  EXPECT_EQ(closes, 2);
  static_cast<QtDesignedWindow&>(*window).ApplyFrame(ResolveWindowFrame({.noFrame = true}));
  // This hook calls no Close, so Escape alone must close the frameless window and end ShowModal.
  window->SetOnShow([&] { QTimer::singleShot(0, [&] { QTest::keyClick(&DialogOf(*window), Qt::Key_Escape); }); });
  window->ShowModal();
  // Exactly one more close-hook call: Escape did not run it twice.
  EXPECT_EQ(closes, 3);
}

// A caption of megabytes keeps the X connection: the title is cut.
TEST(WindowFactory, AHugeCaptionIsCutForTheWindowSystem) {
  QtDesignedWindowFactory factory;
  auto window = factory.Create(
      Object("W", "TfmKVConfigWindow", {Int("Width", 200), Int("Height", 150), Str("Caption", std::string(50 << 20, 'A'))}));
  static_cast<QtDesignedWindow&>(*window).ApplyFrame(ResolveWindowFrame({}));
  QDialog& dialog = DialogOf(*window);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The title handed to the window system is cut to 1024 characters.
  EXPECT_EQ(dialog.windowTitle().size(), 1024);
  // The connection still serves a new window.
  QWidget other;
  other.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&other));
  window->Close();
}

// Sets WM_STATE (1 normal, 3 iconic) and maps or unmaps the window, as a
// window manager does; through a connection of its own.
bool SetWmState(WId window, long state, bool mapped) {
  Display* display = XOpenDisplay(nullptr);
  // False when no display can be opened; callers assert on it.
  if (display == nullptr) return false;
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  // WM_STATE holds two items: the state and an icon window, here 0.
  const long data[2] = {state, 0};
  // With format 32, Xlib takes the data as an array of long, which is why data is declared long.
  XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data), 2);
  if (mapped) {
    XMapWindow(display, window);
  } else {
    XUnmapWindow(display, window);
  }
  // XCloseDisplay flushes the queued requests before closing, so the changes reach the server.
  XCloseDisplay(display);
  return true;
}

// Restoring a minimized window shows it again (the system's show event):
// the opening step runs once, so the user's choices stay.
TEST(WindowFactory, ShowHookRunsOncePerOpening) {
  QtDesignedWindowFactory factory;
  auto window = factory.Create(Object("W", "TfmKVConfigWindow", {Int("Width", 200), Int("Height", 150)}));
  // A minimize button, so minimizing matches a real framed window.
  static_cast<QtDesignedWindow&>(*window).ApplyFrame(ResolveWindowFrame({.showButtons = true, .minimizeButton = true}));
  int shows = 0;
  window->SetOnShow([&] { ++shows; });
  QDialog& dialog = DialogOf(*window);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // What a window manager does on minimize and restore: WM_STATE iconic and
  // unmapped, then mapped again in the normal state.
  ASSERT_TRUE(SetWmState(dialog.winId(), 3, false));
  // Gives Qt time to receive the unmap and state change before the restore.
  QTest::qWait(200);
  ASSERT_TRUE(SetWmState(dialog.winId(), 1, true));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::qWait(200);
  // Restoring after a minimize is still the same opening, so the hook has not run again.
  EXPECT_EQ(shows, 1);
  window->Close();
  // Showing after Close starts a new opening, and the hook runs a second time.
  dialog.show();
  QTest::qWait(50);
  EXPECT_EQ(shows, 2);
  window->Close();
}

TEST(WindowFactory, ClickHandlersReachEveryClickableClass) {
  QtDesignedWindowFactory factory;
  // Lbl turns AutoSize off so it keeps its 40 x 20 box with something to click; an empty caption
  // would leave nothing to hit.
  auto window = factory.Create(Object(
      "W", "TfmKVConfigWindow", {Int("ClientWidth", 400), Int("ClientHeight", 300)},
      {
          Object("Lbl", "TLabel", {Int("Left", 0), Int("Top", 0), Bool("AutoSize", false), Int("Width", 40),
                                   Int("Height", 20)}),
          Object("Shp", "TMyShape", {Int("Left", 50), Int("Top", 0), Int("Width", 40), Int("Height", 20)}),
          Object("Bvl", "TMyBevel", {Int("Left", 100), Int("Top", 0), Int("Width", 40), Int("Height", 20)}),
          Object("Pnl", "TPanel", {Int("Left", 150), Int("Top", 0), Int("Width", 40), Int("Height", 20)}),
          Object("Img", "TImage", {Int("Left", 200), Int("Top", 0), Int("Width", 40), Int("Height", 20)}),
          Object("Btn", "TButton", {Int("Left", 250), Int("Top", 0)}),
          Object("Chk", "TCheckBox", {Int("Left", 0), Int("Top", 50), Str("Caption", "Check")}),
      }));
  DialogOf(*window).show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&DialogOf(*window)));
  std::vector<std::string> clicked;
  for (DesignedControl* c : window->Controls()) {
    const std::string name = c->Name();
    // The name is captured by value because c changes each pass; clicked is shared by reference.
    c->SetClickHandler([&clicked, name] { clicked.push_back(name); });
  }
  for (DesignedControl* c : window->Controls()) {
    QWidget* w = static_cast<FormControl*>(c)->Widget();
    // Five pixels in and halfway down lies inside each widget, whatever its height.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
  }
  // One entry per control, in creation order, shows each class delivered exactly one click.
  EXPECT_EQ(clicked, (std::vector<std::string>{"Lbl", "Shp", "Bvl", "Pnl", "Img", "Btn", "Chk"}));
  // A press that ends outside is no click; a replaced handler is the only one.
  clicked.clear();
  QWidget* shape = WidgetOf(*window, "Shp");
  QTest::mousePress(shape, Qt::LeftButton, {}, QPoint(5, 5));
  // The release lands 30 pixels left of the shape, outside it, so this press must not count as a
  // click.
  QTest::mouseRelease(shape, Qt::LeftButton, {}, QPoint(-30, 5));
  // Controls()[1] is Shp; setting a new handler replaces the old one rather than adding to it.
  window->Controls()[1]->SetClickHandler([&clicked] { clicked.push_back("again"); });
  QTest::mouseClick(shape, Qt::LeftButton, {}, QPoint(5, 5));
  // Only the new handler fired, and the drag-out press left nothing behind.
  EXPECT_EQ(clicked, (std::vector<std::string>{"again"}));
  DialogOf(*window).hide();
}

}  // namespace
}  // namespace kv
