#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_mestiere.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {
namespace {

// Records the size it is asked to paint at.
class Misuratore : public PittoreTavola {
 public:
  explicit Misuratore(std::vector<QSizeF>& visti) : visti_(visti) {}
  void paint(Canvas&, QSizeF size) const override { visti_.push_back(size); }
  bool ridipingi(const PittoreTavola&) const override { return true; }

 private:
  std::vector<QSizeF>& visti_;
};

TEST(TavolaScuola, FortySevenIdsInTheirOrderEachShownByItsPainterOrItsOwnScreen) {
  const auto& tutte = tutteLeTavole();
  ASSERT_EQ(tutte.size(), 47u);
  EXPECT_EQ(nomeTavola(tutte[0]), QStringLiteral("lineaSicura"));
  EXPECT_EQ(nomeTavola(tutte[20]), QStringLiteral("sezionePelle"))
      << "the skin plate comes before the machines";
  EXPECT_EQ(nomeTavola(tutte[24]), QStringLiteral("macchinaBobine"));
  EXPECT_EQ(nomeTavola(tutte[46]), QStringLiteral("mestiereStudio"));
  EXPECT_EQ(testoTavola(TavolaScuola::luce), QStringLiteral("TavolaScuola.luce"));
  int dipinte = 0;
  int tecniche = 0;
  for (const TavolaScuola tavola : tutte) {
    const TavolaScuolaVista vista(tavola, 0xFF2563EB);
    ASSERT_TRUE(vista.contenuto()) << nomeTavola(tavola).toStdString();
    const auto* cornice = qobject_cast<const CorniceTavola*>(vista.contenuto());
    if (tavolaDipinta(tavola)) {
      ++dipinte;
      ASSERT_TRUE(cornice);
      EXPECT_EQ(cornice->objectName(), QStringLiteral("libro:tavola.") + nomeTavola(tavola));
      EXPECT_FALSE(dynamic_cast<const TavolaInAttesaPainter*>(cornice->pittore()))
          << nomeTavola(tavola).toStdString();
      if (const auto* tecnica = dynamic_cast<const TecnicaPainter*>(cornice->pittore())) {
        EXPECT_EQ(tecnica->tavola(), tavola) << "the technique plates each get their own id";
        ++tecniche;
      }
    }
    EXPECT_EQ(vista.findChildren<QWidget*>(vista.contenuto()->objectName()).size(), 1)
        << "a screen is not framed a second time: " << nomeTavola(tavola).toStdString();
  }
  EXPECT_EQ(dipinte, 25);
  EXPECT_EQ(tecniche, 8);
  EXPECT_FALSE(tavolaDipinta(TavolaScuola::prospettiva));
  EXPECT_EQ(TavolaScuolaVista(TavolaScuola::luce, 0).contenuto()->objectName(),
            QStringLiteral("libro:tavola.luce"));
  EXPECT_EQ(TavolaScuolaVista(TavolaScuola::corpoInvecchia, 0).contenuto()->objectName(),
            QStringLiteral("libro:tavola.corpo.invecchia"));
  EXPECT_TRUE(qobject_cast<TavolaCorpo*>(TavolaScuolaVista(TavolaScuola::corpoManica, 0).contenuto()));
  EXPECT_TRUE(
      qobject_cast<TavolaDimensione*>(TavolaScuolaVista(TavolaScuola::corpoDimensione, 0).contenuto()));
}

TEST(TavolaScuola, PaintersGetTheLabelsTextsInTheirOrder) {
  const TavolaScuolaVista linea(TavolaScuola::tecLinea, 0);
  const auto* tecnica =
      dynamic_cast<const TecnicaPainter*>(qobject_cast<CorniceTavola*>(linea.contenuto())->pittore());
  ASSERT_TRUE(tecnica);
  const std::shared_ptr<const S> testi = S::current();
  EXPECT_EQ(tecnica->testoSi(), testi->t(QStringLiteral("scuola_libro.tavola_si")));
  EXPECT_EQ(tecnica->testoNo(), testi->t(QStringLiteral("scuola_libro.tavola_no")));
  const std::vector<QString> consenso = etichetteTavola(TavolaScuola::flussoConsenso);
  ASSERT_EQ(consenso.size(), 12u);
  EXPECT_EQ(consenso[2], QStringLiteral("scuola_libro.consenso_v1"));
  EXPECT_EQ(consenso[11], QStringLiteral("scuola_libro.consenso_x5"));
  const std::vector<QString> prezzi = etichetteTavola(TavolaScuola::mestierePrezzi);
  ASSERT_EQ(prezzi.size(), 8u);
  EXPECT_EQ(prezzi[5], QStringLiteral("scuola_libro.prezzi_v6"));
  EXPECT_EQ(prezzi[7], QStringLiteral("scuola_libro.prezzi_saldo"));
  EXPECT_EQ(etichetteTavola(TavolaScuola::flussoCura)[4], QStringLiteral("scuola_libro.cura_g1_s"));
}

TEST(CorniceTavola, A1600WidePlateIs900TallAndItsPainterGetsThatSizeOnPaper) {
  std::vector<QSizeF> visti;
  CorniceTavola cornice(QStringLiteral("libro:tavola.prova"), std::make_unique<Misuratore>(visti));
  EXPECT_EQ(cornice.heightForWidth(1600), 900);
  cornice.resize(1600, cornice.heightForWidth(1600));
  QImage immagine(cornice.size(), QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  cornice.render(&immagine, QPoint(), QRegion(), QWidget::RenderFlags());
  ASSERT_EQ(visti.size(), 1u);
  EXPECT_EQ(visti[0], QSizeF(1600, 900));
  const QColor carta = immagine.pixelColor(800, 450);
  EXPECT_EQ(carta.alpha(), 0xF8) << "the paper, as written";
  EXPECT_NEAR(carta.red(), 0xFA, 2);
  EXPECT_NEAR(carta.green(), 0xFC, 2);
  EXPECT_NEAR(carta.blue(), 0xFF, 2);
  EXPECT_EQ(immagine.pixel(800, 0), 0xFFD6E4F0u) << "the rule border";
  EXPECT_EQ(qAlpha(immagine.pixel(0, 0)), 0) << "a rounded corner";

  TavolaInAttesaPainter uno(TavolaScuola::lineaSicura, 1, {QStringLiteral("si")});
  EXPECT_FALSE(TavolaInAttesaPainter(TavolaScuola::lineaSicura, 1, {QStringLiteral("si")}).ridipingi(uno));
  EXPECT_TRUE(TavolaInAttesaPainter(TavolaScuola::lineaSicura, 2, {QStringLiteral("si")}).ridipingi(uno));
  EXPECT_TRUE(TavolaInAttesaPainter(TavolaScuola::lineaSicura, 1, {QStringLiteral("yes")}).ridipingi(uno));
}

}  // namespace
}  // namespace orv::ui
