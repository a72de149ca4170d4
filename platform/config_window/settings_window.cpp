/*
 * Builds the fixed-size settings dialog by hand. Small helpers place each named child at designed
 * pixel geometry. The constructor lays out three group boxes and then loads the controls from a
 * SettingsDialogState, and State reads them back. RunSettingsWindow centres the dialog on the
 * primary screen, runs it modally, and copies the controls into the caller's state only on OK.
 */
#include "platform/config_window/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/config_window/up_down.h"
#include "platform/forms/design_fonts.h"

namespace kv {
namespace {

QFont PixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

// A label sized to its text, as an auto-sizing label is.
QLabel* Label(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  // Sized before moving, so the width follows the text and the font in effect at that moment; a
  // font set later does not resize the label.
  label->adjustSize();
  label->move(left, top);
  return label;
}

// The closed box shows every item whole in its designed width: where the
// dialog's face runs too wide, the box's text is drawn condensed.
void FitClosedText(QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  // The edit field's width less two pixels of margin is the room the text may use.
  const int room =
      combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width() - 2;
  const auto widest = [&combo](const QFont& font) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (int i = 0; i < combo.count(); ++i) width = std::max(width, metrics.horizontalAdvance(combo.itemText(i)));
    return width;
  };
  QFont font = combo.font();
  const int natural = widest(font);
  if (natural <= room) return;
  // The stretch starts at a proportional guess: room 100 and natural 125 give 100 * 100 / 125 =
  // 80. It then shrinks one step at a time until the widest item fits or UltraCondensed (50) is
  // reached; text that is still too wide stays at that stretch.
  int stretch = QFont::Unstretched * room / natural;
  font.setStretch(stretch);
  while (stretch > QFont::UltraCondensed && widest(font) > room) font.setStretch(--stretch);
  combo.setFont(font);
}

QComboBox* DropDown(QWidget* parent, const char* name, const auto& items, int left, int top, int width,
                    int height) {
  auto* combo = Place(new QComboBox(parent), name, left, top, width, height);
  // The order of the items is the index that the state stores and restores.
  for (const char* item : items) combo->addItem(QString::fromLatin1(item));
  FitClosedText(*combo);
  // The opened list shows whole items, however wide the designed box is.
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 2 * combo->view()->frameWidth());
  return combo;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text, int left, int top, int width,
                 int height) {
  return Place(new QCheckBox(QString::fromLatin1(text), parent), name, left, top, width, height);
}

// The "Reset" label: a link-like label that reports clicks.
class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
      : QLabel(text, parent), onClick_(std::move(onClick)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A click counts only if the left button is released inside the label, so dragging off cancels
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

// A fixed-size dialog with a title bar, system menu and close button, and no minimise or maximise
// hint.
SettingsWindow::SettingsWindow(const SettingsDialogState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      okEnabled_(state.okEnabled) {
  setObjectName(QStringLiteral("fmSettingWindow"));
  setWindowTitle(QStringLiteral("Settings"));
  setFont(PixelFont(QStringLiteral("Tahoma"), 11));
  setFixedSize(493, 274);
  QPalette face = palette();
  // With autoFillBackground set, the face is painted in this fixed grey whatever the style's
  // window colour.
  face.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  setPalette(face);
  setAutoFillBackground(true);

  auto* display = Place(new QGroupBox(QStringLiteral("Display Mode"), this), "GroupBox3", 13, 15, 297, 122);
  cbDirectX_ = Check(display, "cbDirectX", "Use DirectX (Faster Animation)", 13, 24, 171, 17);
  QLabel* quality = Label(display, "lblImgQuality", "Direct X Quality", 13, 53);
  QPalette black = quality->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  quality->setPalette(black);
  cbImageQuality_ = DropDown(display, "cbImageQuality", kImageQualityItems, 95, 51, 121, 21);
  Label(display, "Label5", "Image Size", 13, 85);
  cbImageSize_ = DropDown(display, "cbImageSize", kImageSizeItems, 95, 81, 153, 21);

  auto* play = Place(new QGroupBox(QStringLiteral("Play Mode"), this), "GroupBox1", 13, 142, 297, 114);
  Label(play, "Label6", "Show Image", 14, 28);
  cbShowImageMode_ = DropDown(play, "cbShowImageMode", kShowImageModeItems, 100, 23, 153, 21);
  Label(play, "lblDuration", "Image Duration", 14, 56);
  txtDuration_ = Place(new QLineEdit(play), "txtDuration", 100, 53, 27, 21);
  // At most three characters can be typed; UpDown clamps what it reads to its own range.
  txtDuration_->setMaxLength(3);
  // The UpDown writes its position into txtDuration_, so the edit must exist first.
  upDown1_ = Place(new UpDown(txtDuration_, kDurationMin, kDurationMax, play), "UpDown1", 127, 53, 16, 21);
  Label(play, "lblSec", "seconds", 155, 56);
  Label(play, "Label8", "Animation Speed", 14, 82);
  tbSpeed_ = Place(new QSlider(Qt::Horizontal, play), "tbSpeed", 98, 81, 135, 20);
  tbSpeed_->setRange(0, kSpeedPositionMax);
  tbSpeed_->setTickPosition(QSlider::NoTicks);
  // A page step of one means a click on the groove moves the speed by a single position.
  tbSpeed_->setPageStep(1);
  tbSpeed_->setCursor(Qt::PointingHandCursor);
  // The lambda captures this. The label is a child of play, so it is destroyed together with the
  // dialog.
  auto* reset = new ClickLabel(QStringLiteral("Reset"), play, [this] { Label3Click(); });
  reset->setObjectName(QStringLiteral("Label3"));
  QFont link = PixelFont(DeviceFace(QStringLiteral("MS Sans Serif")), 11);
  link.setUnderline(true);
  reset->setFont(link);
  QPalette blue = reset->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  reset->setPalette(blue);
  reset->setCursor(Qt::PointingHandCursor);
  // Sized after the underlined font is set, so the label fits the link text.
  reset->adjustSize();
  reset->move(237, 81);

  auto* general = Place(new QGroupBox(QStringLiteral("General"), this), "GroupBox2", 319, 15, 162, 122);
  cbMusic_ = Check(general, "cbMusic", "Enable Music", 22, 22, 93, 17);
  cbSound_ = Check(general, "cbSound", "Enable Sound", 22, 57, 93, 17);
  cbTransition_ = Check(general, "cbTransition", "Transition Effect", 22, 93, 106, 17);
  for (QCheckBox* box : {cbMusic_, cbSound_, cbTransition_}) box->setCursor(Qt::PointingHandCursor);

  auto* ok = Place(new QPushButton(QStringLiteral("OK"), this), "Button1", 320, 230, 75, 25);
  auto* cancel = Place(new QPushButton(QStringLiteral("Cancel"), this), "Button2", 400, 230, 75, 25);
  // okEnabled_ carries this flag back out unchanged through State.
  ok->setEnabled(state.okEnabled);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Loaded after every control exists; QSlider clamps speedPosition into 0..kSpeedPositionMax.
  cbImageSize_->setCurrentIndex(state.imageSizeItem);
  cbShowImageMode_->setCurrentIndex(state.imageModeItem);
  tbSpeed_->setValue(state.speedPosition);
  cbSound_->setChecked(state.sound);
  cbMusic_->setChecked(state.music);
  cbTransition_->setChecked(state.transition);
  cbDirectX_->setChecked(state.directX);
  cbImageQuality_->setCurrentIndex(state.imageQualityItem);
  // Non-numeric text reads as 0. SetPosition clamps it into the UpDown's range and writes the
  // result into txtDuration_.
  upDown1_->SetPosition(QString::fromStdString(state.durationText).toInt());
}

void SettingsWindow::Label3Click() { tbSpeed_->setValue(kResetSpeedPosition); }

SettingsDialogState SettingsWindow::State() const {
  SettingsDialogState state;
  state.okEnabled = okEnabled_;
  state.speedPosition = tbSpeed_->value();
  // The duration goes back as the edit's text, not as the UpDown's position, so text typed after
  // the last arrow click is kept as it stands.
  state.durationText = txtDuration_->text().toStdString();
  state.imageQualityItem = cbImageQuality_->currentIndex();
  state.imageModeItem = cbShowImageMode_->currentIndex();
  state.imageSizeItem = cbImageSize_->currentIndex();
  state.sound = cbSound_->isChecked();
  state.music = cbMusic_->isChecked();
  state.transition = cbTransition_->isChecked();
  state.directX = cbDirectX_->isChecked();
  return state;
}

bool RunSettingsWindow(SettingsDialogState& state) {
  // Parented to the active window and kept on the stack, so it is destroyed when this function
  // returns.
  SettingsWindow window(state, QApplication::activeWindow());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // Centred on the primary screen's whole geometry, not its available area; with no screen the
    // dialog keeps its default position.
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
  }
  const bool ok = window.exec() == QDialog::Accepted;
  // On Cancel or close, the caller's state is left untouched.
  if (ok) state = window.State();
  return ok;
}

}  // namespace kv
