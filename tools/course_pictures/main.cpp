// Draws every page illustration of the course from its page's own plate (its painter, or the
// screen of a screen plate), in the stage's colour, each letter of a page a little closer in,
// on a 1200 × 800 sheet. Writes "<name>.webp" for every name of the pages' table into the
// folder given (by default the assets folder the build copies into the program).

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_immagini_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_pagina_vera.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/asset_store.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString cartella =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ORV_COURSE_PICTURES_DIR);
  if (!QDir().mkpath(cartella)) {
    std::fprintf(stderr, "make_course_pictures: cannot make %s\n", qPrintable(cartella));
    return 1;
  }
  // The plates' labels in Italian, as the studio shows them.
  orv::AssetStore::instance().setRoot(std::filesystem::path(ORV_COURSE_ASSETS_DIR));
  orv::ui::S::makeCurrent(std::make_shared<orv::ui::S>(
      QStringLiteral("it"), orv::ui::S::_loadBundle(QStringLiteral("it")), std::vector<orv::Json>{}));
  int scritte = 0;
  for (const orv::ui::TappaScuola& tappa : orv::ui::corsoScuola()) {
    for (const orv::ui::PaginaScuola& pagina : tappa.pagine) {
      for (const QString& nome : orv::ui::immaginiPaginaScuola(pagina.chiave)) {
        const QString file = cartella + QLatin1Char('/') + nome + QStringLiteral(".webp");
        QImageWriter scrittore(file, "webp");
        scrittore.setQuality(82);
        const QImage immagine = orv::ui::disegnaImmagineScuola(nome);
        if (immagine.isNull() || !scrittore.write(immagine)) {
          std::fprintf(stderr, "make_course_pictures: %s: %s\n", qPrintable(file),
                       qPrintable(scrittore.errorString()));
          return 1;
        }
        ++scritte;
      }
    }
  }
  std::printf("make_course_pictures: %d pictures in %s\n", scritte, qPrintable(cartella));
  return 0;
}
