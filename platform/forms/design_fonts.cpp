#include "platform/forms/design_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include "base/text.h"

namespace kv {

void RegisterDesignFonts() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  const QDir folder(QStringLiteral("/usr/share/wine/fonts"));
  for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFontDatabase::addApplicationFont(folder.filePath(file));
  }
}

QString DeviceFace(const QString& family) {
  // Faces with only bitmap strikes keep their look at 1x; above that their
  // fixed-size glyphs would be spaced by the scaled advances, so an outline
  // face with close metrics draws the text at the device's resolution.
  if (qGuiApp == nullptr || qGuiApp->devicePixelRatio() <= 1.0) return family;
  if (!QFontDatabase::hasFamily(family) || QFontDatabase::isSmoothlyScalable(family)) return family;
  return QStringLiteral("Tahoma");
}

QFont ToQFont(const FontSpec& design) {
  QFont font(DeviceFace(QString::fromStdString(Cp1252ToUtf8(design.name))));
  font.setPixelSize(FontPixelSize(design));
  font.setBold(design.bold);
  font.setItalic(design.italic);
  font.setUnderline(design.underline);
  font.setStrikeOut(design.strikeOut);
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

}  // namespace kv
