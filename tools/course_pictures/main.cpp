// Draws every page illustration of the course from the plates themselves: the page's own
// plate when a painter draws it, else a painter plate chosen by its place and letter, in the
// stage's colour, each letter of a page a little closer in, on a 1200 × 800 sheet. Writes
// "<name>.webp" for every name of the pages' table into the folder given (by default the
// assets folder the build copies into the program).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_pagina_vera.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_disegno.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/asset_store.h"

namespace {

using orv::ui::TavolaScuola;

constexpr std::uint32_t kColoriTappe[6] = {0xFF2563EB, 0xFF0F766E, 0xFF9333EA,
                                           0xFFB45309, 0xFFBE123C, 0xFF334155};

// The plate of the page at that place of the course: the pages' order, but the machine
// stage shows its skin, needle, stroke and workstation plates (pages 3.1, 3.5–3.7) before
// its three machines (3.2–3.4).
TavolaScuola tavolaDellaPagina(int tappa, int pagina, int prima) {
  if (tappa == 3) {
    static const int kMacchine[7] = {0, 4, 5, 6, 1, 2, 3};
    return static_cast<TavolaScuola>(prima + kMacchine[pagina]);
  }
  return static_cast<TavolaScuola>(prima + pagina);
}

QImage disegna(const QString& nome, TavolaScuola tavola, std::uint32_t colore) {
  std::vector<TavolaScuola> dipinte;
  for (const TavolaScuola id : orv::ui::tutteLeTavole())
    if (orv::ui::tavolaDipinta(id)) dipinte.push_back(id);
  // A screen plate lends its picture to a painter plate, spread by its place and its letter.
  if (!orv::ui::tavolaDipinta(tavola))
    tavola =
        dipinte[(7 * static_cast<std::size_t>(tavola) + static_cast<std::size_t>(nome.back().unicode())) %
                dipinte.size()];
  const std::shared_ptr<const orv::ui::S> testi = orv::ui::S::current();
  std::vector<QString> etichette;
  for (const QString& chiave : orv::ui::etichetteTavola(tavola)) etichette.push_back(testi->t(chiave));
  const auto pittore = orv::ui::pittoreTavola(tavola, colore, std::move(etichette));
  QImage immagine(1200, 800, QImage::Format_ARGB32_Premultiplied);
  immagine.fill(QColor(0xF8, 0xFA, 0xFC));
  {
    orv::QPainterCanvas canvas(immagine);
    // The letter brings the picture closer: a 1, b 1.15, c 1.3 … about its middle.
    const QChar lettera = nome.back();
    const double vicino = lettera.isLetter() ? 1 + 0.15 * (lettera.unicode() - 'a') : 1;
    canvas.translate(600, 400);
    canvas.scale(vicino, vicino);
    canvas.translate(-600, -400);
    pittore->paint(canvas, QSizeF(1200, 800));
  }
  return immagine.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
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
  int prima = 0;
  const std::vector<orv::ui::TappaScuola>& corso = orv::ui::corsoScuola();
  for (std::size_t t = 0; t < corso.size(); ++t) {
    const std::uint32_t colore = kColoriTappe[t % 6];
    for (std::size_t p = 0; p < corso[t].pagine.size(); ++p) {
      const TavolaScuola tavola = tavolaDellaPagina(static_cast<int>(t + 1), static_cast<int>(p), prima);
      for (const QString& nome : orv::ui::immaginiPaginaScuola(corso[t].pagine[p].chiave)) {
        const QString file = cartella + QLatin1Char('/') + nome + QStringLiteral(".webp");
        QImageWriter scrittore(file, "webp");
        scrittore.setQuality(82);
        if (!scrittore.write(disegna(nome, tavola, colore))) {
          std::fprintf(stderr, "make_course_pictures: %s: %s\n", qPrintable(file),
                       qPrintable(scrittore.errorString()));
          return 1;
        }
        ++scritte;
      }
    }
    prima += static_cast<int>(corso[t].pagine.size());
  }
  std::printf("make_course_pictures: %d pictures in %s\n", scritte, qPrintable(cartella));
  return 0;
}
