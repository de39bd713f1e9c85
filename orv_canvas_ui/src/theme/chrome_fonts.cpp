#include "orv_canvas_ui/src/theme/chrome_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include "platform/src/asset_store.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

struct LoadedFonts {
  bool tried = false;
  QStringList families;
  QStringList failed;
};

LoadedFonts& loaded() {
  static LoadedFonts fonts;
  return fonts;
}

}  // namespace

const QStringList& chromeFontFiles() {
  static const QStringList files{
      QStringLiteral("fonts/Inter-Regular.otf"),   QStringLiteral("fonts/Inter-Medium.otf"),
      QStringLiteral("fonts/Inter-SemiBold.otf"),  QStringLiteral("fonts/Inter-Bold.otf"),
      QStringLiteral("fonts/Inter-ExtraBold.otf"), QStringLiteral("fonts/Inter-Black.otf"),
      QStringLiteral("fonts/DejaVuSans.ttf"),      QStringLiteral("fonts/Symbola_hint.ttf")};
  return files;
}

QStringList loadChromeFonts() {
  if (loaded().tried) return loaded().failed;
  return useChromeFonts(addChromeFontFiles());
}

ChromeFontsAdded addChromeFontFiles() {
  ChromeFontsAdded added;
  for (const QString& key : chromeFontFiles()) {
    const std::optional<std::filesystem::path> path = AssetStore::instance().pathOf(key);
    const int id = path ? QFontDatabase::addApplicationFont(qPath(*path)) : -1;
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
      added.failed << key;
      continue;
    }
    for (const QString& family : families)
      if (!added.families.contains(family)) added.families << family;
  }
  return added;
}

QStringList useChromeFonts(ChromeFontsAdded added) {
  LoadedFonts& fonts = loaded();
  fonts.tried = true;
  fonts.families = std::move(added.families);
  fonts.failed = std::move(added.failed);
  QFont font = QGuiApplication::font();
  font.setFamilies(chromeFamilies(font.family()));
  QGuiApplication::setFont(font);
  return fonts.failed;
}

QStringList chromeFamilies(const QString& wanted) {
  QStringList families{wanted};
  for (const QString& family : loaded().families)
    if (family.compare(wanted, Qt::CaseInsensitive) != 0) families << family;
  return families;
}

}  // namespace orv::ui
