#include "platform/modal_termination.h"

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/termination_signals.h"

namespace kv {
namespace {

bool IsModalWindow(const QWidget* widget) { return widget->isWindow() && widget->isModal(); }

// Ends one modal widget's loop: a dialog is rejected (its exec() returns),
// any other window is closed.
void EndModal(QWidget* widget) {
  if (auto* dialog = qobject_cast<QDialog*>(widget)) {
    dialog->reject();
  } else {
    widget->close();
  }
}

uint64_t g_grab_releases = 0;
std::vector<QPointer<QWindow>> g_grabbing;

void ReleaseInputGrabs() {
  ++g_grab_releases;
  for (const QPointer<QWindow>& window : g_grabbing) {
    if (!window) continue;
    window->setKeyboardGrabEnabled(false);
    window->setMouseGrabEnabled(false);
  }
  g_grabbing.clear();
}

}  // namespace

uint64_t InputGrabReleases() { return g_grab_releases; }

void NoteInputGrab(QWindow* window) {
  if (std::find(g_grabbing.begin(), g_grabbing.end(), window) == g_grabbing.end()) g_grabbing.emplace_back(window);
}

ModalTermination::ModalTermination() {
  const int fd = TerminationSignals::WakeDescriptor();
  if (fd >= 0) {
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this, fd] {
      char buffer[64];
      while (::read(fd, buffer, sizeof buffer) > 0) {
      }
      CloseModalsIfTerminating();
    });
  }
  qApp->installEventFilter(this);
}

ModalTermination::~ModalTermination() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

void ModalTermination::CloseModalsIfTerminating() {
  if (!TerminationSignals::Raised()) return;
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
  // Every modal widget, not only the active one: the loops of dialogs opened
  // from dialogs are all to end.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && IsModalWindow(widget)) EndModal(widget);
  }
}

bool ModalTermination::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (IsModalWindow(widget)) {
      ReleaseInputGrabs();
      // A modal window that shows after the signal ends at once: its loop
      // runs the queued call.
      if (TerminationSignals::Raised()) {
        QTimer::singleShot(0, widget, [widget = QPointer<QWidget>(widget)] {
          if (widget && widget->isVisible()) EndModal(widget);
        });
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kv
