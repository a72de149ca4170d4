/*
 * Ends the Qt windows on a termination signal. A readable wake descriptor, or a signal already
 * raised during construction, calls Start. Start disables the notifier, starts a 50 ms repeating
 * timer and closes every visible window at once.
 */
#include "platform/config_window/config_termination.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace kv {
namespace {

void CloseEveryWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Hidden windows are skipped. Rejecting a dialog ends its modal exec loop.
    if (!widget->isVisible()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
      dialog->reject();
    } else {
      widget->close();
    }
  }
}

}  // namespace

ConfigTermination::ConfigTermination() : closer_(std::make_unique<QTimer>()) {
  closer_->setInterval(50);
  QObject::connect(closer_.get(), &QTimer::timeout, CloseEveryWindow);
  const int descriptor = TerminationSignals::WakeDescriptor();
  if (descriptor >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Start(); });
  }
  // A signal that came before the notifier existed.
  if (Raised()) QTimer::singleShot(0, closer_.get(), [this] { Start(); });
}

ConfigTermination::~ConfigTermination() = default;

void ConfigTermination::Start() {
  // Disabled so that a descriptor left readable does not call Start again and again.
  if (notifier_) notifier_->setEnabled(false);
  if (!closer_->isActive()) closer_->start();
  CloseEveryWindow();
}

}  // namespace kv
