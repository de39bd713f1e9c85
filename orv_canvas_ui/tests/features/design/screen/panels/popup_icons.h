#pragma once

// What the editor's popups draw as icons, read off the shown widgets: the title's icon and
// the glyphs drawn as text.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>

#include "orv_canvas_ui/src/theme/chrome_fonts.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {

// The studio's fonts, loaded as the program loads them at start-up, before the editor is
// built and themed; the application font keeps their fallbacks, as in the program, until
// this goes: the other tests of the run keep the font they started with.
class ShippedFontsLoaded {
 public:
  ShippedFontsLoaded() : before_(QGuiApplication::font()) {
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    failed_ = loadChromeFonts();
    // A later load changes nothing: the fallbacks are set again on the application font.
    QFont font = QGuiApplication::font();
    font.setFamilies(chromeFamilies(font.family()));
    QGuiApplication::setFont(font);
  }
  ~ShippedFontsLoaded() { QGuiApplication::setFont(before_); }
  ShippedFontsLoaded(const ShippedFontsLoaded&) = delete;
  ShippedFontsLoaded& operator=(const ShippedFontsLoaded&) = delete;
  const QStringList& failed() const { return failed_; }

 private:
  QFont before_;
  QStringList failed_;
};

// The number of inked pixels of the icon in the title bar ("popup_spostabile_testata")
// under `card`; 0 when it shows none.
inline int titleIconInk(const QWidget* card) {
  const QWidget* title =
      card ? card->findChild<QWidget*>(QStringLiteral("popup_spostabile_testata")) : nullptr;
  if (!title) return 0;
  int ink = 0;
  for (const QLabel* label : title->findChildren<QLabel*>()) {
    const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return ink;
}

}  // namespace orv::ui
