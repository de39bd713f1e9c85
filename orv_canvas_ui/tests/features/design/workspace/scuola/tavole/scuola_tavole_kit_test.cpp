#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/theme/chrome_fonts.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv::ui {
namespace {

TEST(KitTavole, ALabelShrinksBy092UntilItFitsItsLinesAndItsBoxButNoFurtherThanTheFloor) {
  loadChromeFonts();
  EXPECT_EQ(grandezzaNelRiquadro(QStringLiteral("Sì"), QRectF(0, 0, 400, 200), 30), 30) << "it fits at once";
  const double piccola =
      grandezzaNelRiquadro(QStringLiteral("Precipitevolissimevolmente"), QRectF(0, 0, 10, 200), 40);
  EXPECT_NEAR(piccola, 40 * std::pow(0.92, 15), 1e-9) << "a word too wide at every size gets the floor";
  const QString lunga = QStringLiteral("una frase che chiede tre righe almeno in questo riquadro stretto");
  const QRectF stretto(0, 0, 300, 400);
  const double due = grandezzaNelRiquadro(lunga, stretto, 30, 700, 2);
  ASSERT_LT(due, 30);
  ASSERT_GT(due, 30 * 0.3) << "two lines are reached above the floor";
  EXPECT_LE(_misura(lunga, 700, 2, stretto.width(), due, 30, 0).righeVolute, 2);
  EXPECT_GT(_misura(lunga, 700, 2, stretto.width(), due / 0.92, 30, 0).righeVolute, 2)
      << "one step bigger needs three";
  EXPECT_LE(grandezzaNelRiquadro(QStringLiteral("x"), QRectF(0, 0, 100, 100), 0), 0);
}

TEST(KitTavole, PassingOverSizesThatCannotFitFindsTheSizeEveryAttemptInTurnWouldFind) {
  loadChromeFonts();
  // The rule itself: every size from the largest down by 0.92, a layout each.
  struct PassoPasso {
    double grandezza;
    int prove;
  };
  const auto passoPasso = [](const QString& testo, QRectF riquadro, double massima, int righe,
                             double spaziatura) {
    PassoPasso esito{massima, 0};
    while (esito.grandezza > 0.3 * massima) {
      const TestoMisurato m =
          _misura(testo, 700, righe, riquadro.width(), esito.grandezza, massima, spaziatura);
      ++esito.prove;
      if (m.righeVolute <= righe && m.rigaPiuLarga <= riquadro.width() &&
          m.taglia.height() <= riquadro.height())
        return esito;
      esito.grandezza *= 0.92;
    }
    return esito;
  };
  const QString testi[] = {QStringLiteral("Linea sicura"),
                           QStringLiteral("Dalla foto al disegno semplice"),
                           QStringLiteral("Consenso firmato prima di iniziare"),
                           QStringLiteral("Precipitevolissimevolmente"),
                           QStringLiteral("Giorno 1: pellicola"),
                           QStringLiteral("Prezzo della seduta intera"),
                           QStringLiteral("Sì")};
  const QRectF riquadri[] = {{0, 0, 120, 40}, {0, 0, 60, 90},   {0, 0, 300, 24},
                             {0, 0, 90, 14},  {0, 0, 500, 300}, {0, 0, 150, 26}};
  // Letter spacing that shrinks with the size, and none.
  const std::pair<double, double> stili[] = {{24, 1.2}, {18, 0}};
  int ristrette = 0;
  for (const auto& [massima, spaziatura] : stili) {
    for (const QString& testo : testi) {
      for (const QRectF& riquadro : riquadri) {
        for (const int righe : {1, 2, 3}) {
          const PassoPasso atteso = passoPasso(testo, riquadro, massima, righe, spaziatura);
          if (atteso.grandezza < massima) ++ristrette;
          const std::string caso = testo.toStdString() + " in " + std::to_string(riquadro.width()) + " x " +
                                   std::to_string(riquadro.height()) + ", " + std::to_string(righe) +
                                   " lines, largest " + std::to_string(massima);
          EXPECT_EQ(grandezzaNelRiquadro(testo, riquadro, massima, 700, righe, spaziatura), atteso.grandezza)
              << caso;
          // Never more layouts than trying every size in turn, none of a size twice.
          std::vector<double> provate = grandezzeProvate(testo, riquadro, massima, 700, righe, spaziatura);
          EXPECT_LE(int(provate.size()), atteso.prove) << caso;
          std::sort(provate.begin(), provate.end());
          EXPECT_TRUE(std::adjacent_find(provate.begin(), provate.end()) == provate.end())
              << caso << ": a size laid out twice";
        }
      }
    }
  }
  EXPECT_GT(ristrette, 60) << "most cases shrink";
  EXPECT_TRUE(grandezzeProvate(QStringLiteral("x"), QRectF(0, 0, 100, 100), 0).empty())
      << "a largest size of 0 is answered untried";
  EXPECT_EQ(grandezzeProvate(QStringLiteral("Precipitevolissimevolmente"), QRectF(0, 0, 10, 200), 40),
            std::vector<double>{40})
      << "a word far too wide at the largest size goes to the floor, which is answered untried";
}

TEST(KitTavole, TheTextSitsInItsBoxByAlignmentAndVerticalPlaceAndNothingIsDrawnAtSizeZero) {
  loadChromeFonts();
  QImage immagine(400, 300, QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  QPainterCanvas canvas(immagine);
  const QRectF box(50, 40, 200, 120);
  const QString testo = QStringLiteral("Ago");
  const double larga = _misura(testo, 700, 2, box.width(), 20, 20, 0).taglia.width();
  const struct {
    TextAlign allinea;
    double dx;
  } casi[] = {{TextAlign::center, (box.width() - larga) / 2},
              {TextAlign::right, box.width() - larga},
              {TextAlign::justify, 0},
              {TextAlign::start, 0},
              {TextAlign::left, 0}};
  for (const auto& caso : casi) {
    const QRectF preso = scriviNelRiquadro(canvas, testo, box, 0xFF0D1117, 20, {.allinea = caso.allinea});
    EXPECT_NEAR(preso.left() - box.left(), caso.dx, 1e-9) << int(caso.allinea);
  }
  EXPECT_EQ(scriviNelRiquadro(canvas, testo, box, 0xFF0D1117, 20, {.verticale = -1}).top(), box.top());
  EXPECT_NEAR(scriviNelRiquadro(canvas, testo, box, 0xFF0D1117, 20, {.verticale = 1}).bottom(), box.bottom(),
              1e-9);
  EXPECT_EQ(scriviNelRiquadro(canvas, testo, box, 0xFF0D1117, 20, {.verticale = 5}),
            scriviNelRiquadro(canvas, testo, box, 0xFF0D1117, 20, {.verticale = 1}));
  canvas.flush();

  QImage vuota(100, 100, QImage::Format_ARGB32_Premultiplied);
  vuota.fill(Qt::transparent);
  {
    QPainterCanvas zero(vuota);
    scriviNelRiquadro(zero, QStringLiteral("Testo"), QRectF(0, 0, 100, 100), 0xFF0D1117, 0);
  }
  for (int y = 0; y < vuota.height(); ++y) {
    for (int x = 0; x < vuota.width(); ++x) ASSERT_EQ(qAlpha(vuota.pixel(x, y)), 0) << "nothing at size 0";
  }
}

TEST(KitTavole, APlateLabelIsCentredOnItsPointOrEndsOnItAtWeight800AndFixedSpacing) {
  loadChromeFonts();
  const QPointF ancora(200, 100);
  const QString testo = QStringLiteral("Sì, così");
  struct Case {
    double grandezza;
    bool aDestra;
  };
  for (const Case c : {Case{20, false}, Case{20, true}, Case{44, false}}) {
    // The label as the kit is asked to draw it: weight 800, spacing 1.2 at every size.
    TextStyle stile;
    stile.color = 0xFF2563EB;
    stile.fontSize = c.grandezza;
    stile.fontWeight = 800;
    stile.letterSpacing = 1.2;
    const TextParagraph atteso(testo, stile, TextAlign::left, std::nullopt);
    const double sinistra = c.aDestra ? ancora.x() - atteso.width() : ancora.x() - atteso.width() / 2;
    RecordingCanvas riferimento;
    atteso.paint(riferimento, QPointF(sinistra, ancora.y() - atteso.height() / 2));

    RecordingCanvas canvas;
    scriviTavola(canvas, testo, ancora, 0xFF2563EB, c.grandezza, c.aDestra);
    ASSERT_EQ(canvas.commands().size(), 1u) << c.grandezza;
    ASSERT_EQ(riferimento.commands().size(), 1u);
    const CanvasOp& disegnato = canvas.commands().front();
    EXPECT_EQ(disegnato.paint.color, 0xFF2563EBu);
    EXPECT_EQ(disegnato.path, riferimento.commands().front().path)
        << c.grandezza << (c.aDestra ? " ending on the point" : " centred on the point");
  }
  RecordingCanvas zero;
  scriviTavola(zero, testo, ancora, 0xFF2563EB, 0);
  EXPECT_TRUE(zero.commands().empty()) << "nothing at size 0";
}

TEST(KitTavole, StrokesHaveRoundEndsAndJoinsAndPolygonsClose) {
  const CanvasPaint linea = _linea(0xFF0D1117, 3);
  EXPECT_EQ(linea.style, CanvasPaintStyle::stroke);
  EXPECT_EQ(linea.strokeWidth, 3);
  EXPECT_EQ(linea.strokeCap, Qt::RoundCap);
  EXPECT_EQ(linea.strokeJoin, Qt::RoundJoin);
  EXPECT_EQ(linea.color, 0xFF0D1117u);
  const QPainterPath tre = _poligono({{0, 0}, {10, 0}, {5, 8}});
  ASSERT_EQ(tre.elementCount(), 4) << "a move, two lines and the line back of the close";
  EXPECT_EQ(QPointF(tre.elementAt(3)), QPointF(0, 0));
  EXPECT_TRUE(tre.contains(QPointF(5, 3)));
}

}  // namespace
}  // namespace orv::ui
