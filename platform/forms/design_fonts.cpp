#include "platform/forms/design_fonts.h"

#include <QDir>
#include <QFontDatabase>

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

QFont ToQFont(const FontSpec& design) {
  QFont font(QString::fromStdString(Cp1252ToUtf8(design.name)));
  font.setPixelSize(FontPixelSize(design));
  font.setBold(design.bold);
  font.setItalic(design.italic);
  font.setUnderline(design.underline);
  font.setStrikeOut(design.strikeOut);
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

}  // namespace kv
