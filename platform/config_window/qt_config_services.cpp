/*
 * Puts ConfigServices on Qt. Text passed in is converted from Cp1252 to UTF-8 before it reaches
 * Qt, and questions are modal Yes/No boxes over the active window. Documents open through
 * QDesktopServices. The wallpaper setter is built over the member runner_, which is declared
 * before desktop_ and so exists first.
 */
#include "platform/config_window/qt_config_services.h"

#include <QApplication>
#include <QByteArray>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

#include "base/message_box.h"
#include "base/text.h"
#include "config/controls/caption_text.h"
#include "platform/config_window/settings_window.h"
#include "platform/qt_message_box.h"
#include "platform/show/qt_show_backend.h"

namespace kv {

QtConfigServices::QtConfigServices(DesignedWindowFactory& windows, std::string workspace, std::string program)
    : windows_(windows),
      workspace_(std::move(workspace)),
      program_(std::move(program)),
      desktop_(runner_, DesktopWallpaperSetter::CurrentDesktop()) {}

bool QtConfigServices::AskYesNo(const std::string& text) {
  QString shown = QString::fromStdString(Cp1252ToUtf8(text));
  // Windows-style CRLF line ends become a plain \n in the box's text.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), shown, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  // Enter accepts, Escape declines.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtConfigServices::OpenDocument(const std::string& target) {
  // Absolute paths are file names in the local encoding, so QFile decodes them instead of treating
  // them as Cp1252; anything else is taken as a URL.
  if (target.starts_with('/')) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(target))));
    return;
  }
  QDesktopServices::openUrl(QUrl(QString::fromStdString(Cp1252ToUtf8(target))));
}

void QtConfigServices::RunShow(TKVCProject& project) {
  RunShowOnDesktop(project, workspace_, program_);
  // The show puts its own message boxes in place and removes them again.
  static QtMessageBox boxes;
  // A static box, so the pointer handed to SetMessages stays valid after this call returns.
  SetMessages(&boxes);
  if (QWidget* window = QApplication::activeModalWidget()) window->activateWindow();
}

DesktopWallpaper* QtConfigServices::Desktop() {
  // Null when CurrentDesktop reports no desktop name.
  return DesktopWallpaperSetter::CurrentDesktop().empty() ? nullptr : &desktop_;
}

bool QtConfigServices::RunSettingsDialog(SettingsDialogState& state) { return RunSettingsWindow(state); }

void QtConfigServices::SetApplicationTitle(const std::string& title) {
  QCoreApplication::setApplicationName(QString::fromStdString(Cp1252ToUtf8(WindowTitle(title))));
}

}  // namespace kv
