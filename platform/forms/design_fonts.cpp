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

QFont ToQFont(const FontSpec& spec) {
  QFont font(QString::fromStdString(Cp1252ToUtf8(spec.name)));
  font.setPixelSize(FontPixelSize(spec));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeOut);
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

}  // namespace kv
