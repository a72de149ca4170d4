/*
 * Shows a text as a modal QMessageBox with an information or error icon and one OK button, always
 * after writing it to stderr.
 */
#include "platform/qt_message_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

#include "base/text.h"
#include "platform/termination_signals.h"

namespace kv {

namespace {

void ShowBox(QMessageBox::Icon icon, const std::string& text) {
  WriteToStderr(text);
  // Once the process is to end, nobody is asked anything.
  if (QGuiApplication::instance() == nullptr || TerminationSignals::Raised()) return;
  // The title is a single blank, like the application's own, and the Cp1252 text is converted to
  // UTF-8 for Qt.
  QMessageBox box(icon, QStringLiteral(" "), QString::fromStdString(Cp1252ToUtf8(text)), QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

}  // namespace

void QtMessageBox::Show(const std::string& text) { ShowBox(QMessageBox::Information, text); }

void QtMessageBox::ShowError(const std::string& text) { ShowBox(QMessageBox::Critical, text); }

}  // namespace kv
