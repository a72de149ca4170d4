// A termination signal ends every modal loop of the application: nested
// dialogs, message boxes, modal windows shown afterwards and RunModalLoop.
#include "platform/modal_termination.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <csignal>

#include "platform/qt_application.h"
#include "platform/qt_message_box.h"
#include "platform/termination_signals.h"
#include "tests/platform/qt_test_app.h"

namespace kv {
namespace {

TEST(ModalTermination, SignalInsideNestedDialogsEndsEveryLoop) {
  test::TestApp();
  const TerminationSignals termination;
  std::vector<std::string> log;
  QDialog outer;
  outer.setModal(true);
  QTimer::singleShot(0, &outer, [&] {
    QMessageBox inner(QMessageBox::Information, " ", "inner", QMessageBox::Ok);
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    inner.exec();
    log.push_back("inner returned");
    // A box opened after the signal ends as soon as it shows.
    QMessageBox later(QMessageBox::Question, " ", "later?", QMessageBox::Yes | QMessageBox::No);
    later.exec();
    log.push_back("later returned");
  });
  QElapsedTimer clock;
  clock.start();
  const int result = outer.exec();
  log.push_back("outer returned");
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(log, (std::vector<std::string>{"inner returned", "later returned", "outer returned"}));
  EXPECT_TRUE(QtApplication::TerminationRequested());

  // The application's own modal loop returns too, whatever its `done` says.
  int passes = 0;
  QtApplication::RunModalLoop([&] { return ++passes < 1000000; }, [] { return false; });
  EXPECT_LT(passes, 1000000);

  // Message boxes no longer ask anyone: they return at once.
  QtMessageBox boxes;
  clock.restart();
  boxes.ShowError("after the signal");
  EXPECT_LT(clock.elapsed(), 2000);
}

TEST(ModalTermination, ModalWindowReleasesTheInputGrabs) {
  test::TestApp();
  const TerminationSignals termination;
  const uint64_t before = InputGrabReleases();
  QMessageBox box(QMessageBox::Information, " ", "grab", QMessageBox::Ok);
  QTimer::singleShot(100, &box, [&box] { box.accept(); });
  box.exec();
  EXPECT_GT(InputGrabReleases(), before);
  EXPECT_FALSE(QtApplication::TerminationRequested());
}

}  // namespace
}  // namespace kv
