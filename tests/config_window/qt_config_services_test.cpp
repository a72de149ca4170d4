/*
 * Runs the Qt configuration services on the shared test QApplication. One test checks the keys of
 * the question box. The other checks that SIGTERM ends a settings dialog, including one opened
 * afterwards. Each dialog runs modally, so input and signals are queued on timers that fire inside
 * the modal loop.
 */
#include "platform/config_window/qt_config_services.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include "platform/config_window/settings_window.h"
#include "platform/modal_termination.h"
#include "platform/termination_signals.h"
#include "tests/config_window/qt_app.h"

namespace kv {
namespace {

// Creates no windows, since these tests open no designed form.
class NoWindows : public DesignedWindowFactory {
 public:
  std::unique_ptr<DesignedWindow> Create(const FormObject&) override { return nullptr; }
};

// Presses a key in the question box once it is up.
void PressInQuestion(Qt::Key key, QString* text) {
  // A zero-delay timer fires only once the event loop runs, which is inside AskYesNo's modal loop
  // after the box is up.
  QTimer::singleShot(0, [key, text] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    // The text is captured so the test can check that the CRLF became LF.
    if (auto* message = qobject_cast<QMessageBox*>(box)) *text = message->text();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key synchronously to the modal box.
    QApplication::sendEvent(box, &press);
  });
}

TEST(QtConfigServices, QuestionTakesEnterAsYesAndEscapeAsNo) {
  testing::TestApplication();
  NoWindows windows;
  QtConfigServices services(windows, "/tmp/", "/tmp/x.scr");
  QString text;
  PressInQuestion(Qt::Key_Return, &text);
  EXPECT_TRUE(services.AskYesNo("First line.\r\nSecond line?"));
  EXPECT_EQ(text, "First line.\nSecond line?");
  PressInQuestion(Qt::Key_Escape, &text);
  EXPECT_FALSE(services.AskYesNo("Again?"));
}

TEST(ConfigWindowTermination, SigtermEndsTheSettingsDialog) {
  testing::TestApplication();
  // The test expects a raised SIGTERM to end RunSettingsWindow with false and
  // TerminationSignals::Raised to report it, while both of these objects exist.
  const TerminationSignals termination;
  const ModalTermination closer;
  SettingsDialogState state;
  state.durationText = "30";
  // The 50 ms delay lets the dialog's modal loop start before the signal arrives.
  QTimer::singleShot(50, [] { ::raise(SIGTERM); });
  EXPECT_FALSE(RunSettingsWindow(state));
  EXPECT_TRUE(TerminationSignals::Raised());
  // A dialog opened afterwards is ended too.
  EXPECT_FALSE(RunSettingsWindow(state));
}

}  // namespace
}  // namespace kv
