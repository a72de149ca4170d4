/*
 * Each pump call brackets its event processing with the router's BeginPump and EndPump, so window
 * input reaches the show only then. It also polls the termination signals and turns the first one
 * seen into a single HostClose; later signals add nothing.
 */
#include "platform/show/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "platform/show/input_router.h"
#include "platform/termination_signals.h"

namespace kv {

QtEventPump::QtEventPump(InputRouter& router) : router_(router) { wake_.setSingleShot(true); }

QtEventPump::~QtEventPump() { router_.SetInput(nullptr); }

void QtEventPump::SetInput(ShowInput* input) { router_.SetInput(input); }

void QtEventPump::CheckSignals() {
  if (!signalDelivered_ && TerminationSignals::Raised()) {
    signalDelivered_ = true;
    router_.HostClose();
  }
}

void QtEventPump::ProcessMessages() {
  router_.BeginPump();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  CheckSignals();
  router_.EndPump();
}

void QtEventPump::WaitMessage(uint32_t timeoutMs) {
  router_.BeginPump();
  CheckSignals();
  if (!signalDelivered_) {
    // The single-shot timer bounds the blocking wait by the timeout; clamping to 2^30 ms keeps the
    // value within an int.
    wake_.start(static_cast<int>(std::min<uint32_t>(timeoutMs, 1u << 30)));
    QEventLoop loop;
    loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    CheckSignals();
  }
  router_.EndPump();
}

}  // namespace kv
