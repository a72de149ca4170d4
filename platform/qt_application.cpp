#include "platform/qt_application.h"

#include <QApplication>
#include <QEventLoop>

#include "platform/modal_termination.h"
#include "platform/termination_signals.h"

namespace kv {

QtApplication::QtApplication(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
  // The application's title is a single blank. X11 shows no title of the
  // application itself, and as Qt's display name it would be appended to
  // every window's title ("Sea Scenes —  "): message boxes take it as their
  // title instead.
  QApplication::setQuitOnLastWindowClosed(false);
  termination_ = std::make_unique<ModalTermination>();
}

QtApplication::~QtApplication() { termination_.reset(); }

bool QtApplication::TerminationRequested() { return TerminationSignals::Raised(); }

void QtApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtApplication::RunModalLoop(const std::function<bool()>& idle, const std::function<bool()>& done) {
  QEventLoop loop;
  auto finished = [&done] { return TerminationRequested() || done(); };
  while (!finished()) {
    // One event at a time: processEvents handles what is queued now and
    // reports whether there was anything.
    if (loop.processEvents(QEventLoop::AllEvents)) continue;
    if (finished()) break;
    if (!idle()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace kv
