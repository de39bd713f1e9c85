#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_forme.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <set>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/comandi_del_pittore.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kAccentoForme = 0xFF2563EB;
constexpr std::uint32_t kScuroForme = 0xFF0D1117;
constexpr std::uint32_t kCartaForme = 0xF8FAFCFF;

bool vicinoForme(QPointF a, QPointF b, double scarto = 0.01) {
  return std::abs(a.x() - b.x()) < scarto && std::abs(a.y() - b.y()) < scarto;
}

// The labels a painter wrote in that colour: glyph paths filled in it.
std::vector<QRectF> scritteForme(const std::vector<CanvasOp>& ops, std::uint32_t colore) {
  std::vector<QRectF> fuori;
  for (const CanvasOp& op : comandiDiTipo(ops, CanvasOp::Kind::drawPath))
    if (op.paint.style == CanvasPaintStyle::fill && op.paint.color == colore && !op.paint.gradient)
      fuori.push_back(op.path.boundingRect());
  return fuori;
}

TEST(TavolaLuce, TheLightFollowsThePointerNeverSinkingUnderTheHorizonAndTheCentreRestoresIt) {
  const QPointF c(300, 300);
  EXPECT_TRUE(vicinoForme(direzioneLuce(c, c), direzioneLuceIniziale(), 1e-12));
  struct Caso {
    QPointF punto;
    QPointF attesa;
  };
  const double basso = std::sqrt(1 - 0.04);
  for (const Caso& caso : std::vector<Caso>{{{300, 100}, {0, -1}},
                                            {{500, 300}, {basso, -0.2}},
                                            {{100, 300}, {-basso, -0.2}},
                                            {{400, 800}, {basso, -0.2}},
                                            {{300, 500}, {-basso, -0.2}},
                                            {{400, 200}, {0.7071067811865476, -0.7071067811865476}}}) {
    EXPECT_TRUE(vicinoForme(direzioneLuce(caso.punto, c), caso.attesa, 1e-9))
        << caso.punto.x() << "," << caso.punto.y() << " -> " << direzioneLuce(caso.punto, c).x() << ","
        << direzioneLuce(caso.punto, c).y();
  }
  const QSizeF taglia(1600, 900);
  const double r = LucePainter::raggio(taglia);
  EXPECT_DOUBLE_EQ(r, 243);
  EXPECT_NEAR(LucePainter::lunghezzaOmbra(taglia, {basso, -0.2}), 2.02 * r, 1e-9) << "longest, lowest light";
  EXPECT_NEAR(LucePainter::lunghezzaOmbra(taglia, {0, -1}), 0.9 * r, 1e-9);
  EXPECT_TRUE(
      vicinoForme(LucePainter::centroOmbra(taglia, {0, -1}), LucePainter::centro(taglia) + QPointF(0, r)))
      << "overhead: straight under the sphere";
  EXPECT_LT(LucePainter::centroOmbra(taglia, {basso, -0.2}).x(), LucePainter::centro(taglia).x())
      << "away from the light";
}

TEST(TavolaLuce, TheFirstFrameLightsFromTheUpperLeftAndTheLabelsTakeTheirRowsByTheAnchorsHeight) {
  auto direzione = std::make_shared<DirezioneLuce>(direzioneLuceIniziale());
  const std::vector<QString> etichette{QStringLiteral("luce"), QStringLiteral("mezza"),
                                       QStringLiteral("propria"), QStringLiteral("riflesso"),
                                       QStringLiteral("portata")};
  const LucePainter pittore(direzione, kAccentoForme, etichette);
  const QSizeF taglia(1600, 900);
  const std::vector<CanvasOp> ops = comandiDelPittore(pittore, taglia);
  const QPointF c = LucePainter::centro(taglia);
  const double r = LucePainter::raggio(taglia);
  // The lamp: the one accent disc of radius 0.13 R.
  const QPointF lampada = c + QPointF(-0.7071067811865476, -0.7071067811865476) * 1.75 * r;
  bool trovata = false;
  for (const CanvasOp& op : comandiDiTipo(ops, CanvasOp::Kind::drawCircle))
    if (std::abs(op.radius - 0.13 * r) < 1e-9) trovata = vicinoForme(op.p0, lampada);
  EXPECT_TRUE(trovata);
  EXPECT_GT(LucePainter::centroOmbra(taglia, direzione->value()).x(), c.x()) << "shadow to the right";

  // Each row's leader line ends at (0.7 w, row) and starts at its label's anchor.
  const std::array<QPointF, 5> ancore = LucePainter::ancore(taglia, direzione->value());
  const std::array<int, 5> ordine = LucePainter::ordineRighe(ancore);
  std::vector<CanvasOp> fili;
  for (const CanvasOp& op : comandiDiTipo(ops, CanvasOp::Kind::drawLine))
    if (op.paint.color == argbWithAlpha(kAccentoForme, 0.8)) fili.push_back(op);
  ASSERT_EQ(fili.size(), 5u);
  const std::array<double, 5> righe{0.12, 0.31, 0.50, 0.69, 0.88};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_TRUE(vicinoForme(fili[k].p1, {1120, righe[k] * 900})) << k;
    EXPECT_TRUE(vicinoForme(fili[k].p0, ancore[static_cast<std::size_t>(ordine[k])])) << k;
    if (k > 0) {
      EXPECT_LE(ancore[static_cast<std::size_t>(ordine[k - 1])].y(),
                ancore[static_cast<std::size_t>(ordine[k])].y());
    }
  }
  // Labels end at 0.97 w, dark, upper case.
  const std::vector<QRectF> testi = scritteForme(ops, kScuroForme);
  ASSERT_EQ(testi.size(), 5u);
  for (const QRectF& testo : testi) EXPECT_NEAR(testo.right(), 0.97 * 1600, 3);

  // Ties keep the label order; a swap of heights swaps the rows.
  EXPECT_EQ(LucePainter::ordineRighe({QPointF(0, 5), {0, 5}, {0, 1}, {0, 9}, {0, 5}}),
            (std::array<int, 5>{2, 0, 1, 4, 3}));
  EXPECT_EQ(LucePainter::ordineRighe({QPointF(0, 5), {0, 4}, {0, 1}, {0, 9}, {0, 6}}),
            (std::array<int, 5>{2, 1, 0, 4, 3}));

  // A short list leaves the later rows empty; a new listenable repaints.
  EXPECT_EQ(
      scritteForme(comandiDelPittore(LucePainter(direzione, kAccentoForme, {QStringLiteral("x")}), taglia),
                   kScuroForme)
          .size(),
      1u);
  EXPECT_FALSE(LucePainter(direzione, kAccentoForme, etichette).ridipingi(pittore));
  EXPECT_TRUE(LucePainter(std::make_shared<DirezioneLuce>(direzioneLuceIniziale()), kAccentoForme, etichette)
                  .ridipingi(pittore));
  EXPECT_TRUE(LucePainter(direzione, kAccentoForme, {}).ridipingi(pittore));
}

TEST(TavolaLuce, PressesAndDragsOnTheDrawingMoveTheLightAndThePlateStartsAtTheUpperLeft) {
  TavolaLuce tavola(kAccentoForme);
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.luce"));
  EXPECT_EQ(tavola.disegno()->objectName(), QStringLiteral("libro:tavola.luce.tocco"));
  tavola.resize(802, tavola.heightForWidth(802));
  tavola.show();
  QWidget* disegno = tavola.disegno();
  ASSERT_GT(disegno->width(), 0);
  EXPECT_TRUE(vicinoForme(tavola.direzione(), direzioneLuceIniziale(), 1e-12));
  const QSizeF taglia(disegno->size());
  const QPoint centro = LucePainter::centro(taglia).toPoint();
  QTest::mousePress(disegno, Qt::LeftButton, Qt::NoModifier, centro + QPoint(0, -100));
  EXPECT_TRUE(vicinoForme(tavola.direzione(), {0, -1}, 0.02));
  QMouseEvent trascina(QEvent::MouseMove, QPointF(centro + QPoint(150, 40)),
                       disegno->mapToGlobal(QPointF(centro + QPoint(150, 40))), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
  QCoreApplication::sendEvent(disegno, &trascina);
  EXPECT_NEAR(tavola.direzione().y(), -0.2, 1e-9) << "level or below: the lowest light";
  EXPECT_GT(tavola.direzione().x(), 0);
  QTest::mouseRelease(disegno, Qt::LeftButton, Qt::NoModifier, centro + QPoint(150, 40));
  QTest::mousePress(disegno, Qt::LeftButton, Qt::NoModifier, QPointF(LucePainter::centro(taglia)).toPoint());
  // Whole pixels land within a pixel of the centre; the exact centre restores the start.
  tavola._sposta(LucePainter::centro(taglia), taglia);
  EXPECT_TRUE(vicinoForme(tavola.direzione(), direzioneLuceIniziale(), 1e-12));
}

TEST(ValoriPainter, SquaresFourAndFiveCarryPaperLabelsAndTheOnlyCrossHatching) {
  const std::vector<CanvasOp> ops = comandiDelPittore(ValoriPainter(kAccentoForme), {1600, 900});
  const double m = 160;
  const double sinistra = 80;
  const auto quadrato = [&](double x) { return static_cast<int>((x - sinistra) / m); };
  // Paper labels: the numbers 4 and 5, and the sphere's "5".
  std::vector<int> carta;
  for (const QRectF& testo : scritteForme(ops, kCartaForme))
    if (testo.center().x() < 0.6 * 1600) carta.push_back(quadrato(testo.center().x()));
  EXPECT_EQ(carta, (std::vector<int>{3, 4}));
  std::vector<int> scure;
  for (const QRectF& testo : scritteForme(ops, kScuroForme))
    if (testo.center().x() < 0.6 * 1600) scure.push_back(quadrato(testo.center().x()));
  EXPECT_EQ(scure, (std::vector<int>{0, 1, 2}));
  // Lines rising to the left are the crossing family; each box clips its own lines.
  std::set<int> incrociate;
  int righe[5] = {};
  int scatola = -1;
  for (const CanvasOp& op : ops) {
    if (op.kind == CanvasOp::Kind::clipRect) scatola = quadrato(op.rect->center().x());
    if (op.kind == CanvasOp::Kind::restore) scatola = -1;
    if (op.kind != CanvasOp::Kind::drawLine || scatola < 0) continue;
    if (op.p1.x() < op.p0.x())
      incrociate.insert(scatola);
    else
      ++righe[scatola];
  }
  for (const int q : incrociate) EXPECT_GE(q, 3) << q;
  EXPECT_FALSE(incrociate.empty());
  // The denser tone has more lines.
  for (int i = 1; i < 5; ++i) EXPECT_GT(righe[i], righe[i - 1]) << i;
  // The five flat tones of the row and their disc steps.
  std::vector<std::uint32_t> toni;
  for (const CanvasOp& op : comandiDiTipo(ops, CanvasOp::Kind::drawRect))
    if (op.paint.style == CanvasPaintStyle::fill) toni.push_back(op.paint.color);
  ASSERT_EQ(toni.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(toni[i], valore(ValoriPainter::toni()[i]));
}

TEST(TavoleFigure, TheHeadsHandAndFootStandAtTheirMeasuresOnA1600By900Plate) {
  const std::vector<CanvasOp> volto = comandiDelPittore(VoltoPainter(kAccentoForme), {1600, 900});
  const std::vector<CanvasOp> ovali = comandiDiTipo(volto, CanvasOp::Kind::drawOval);
  std::vector<QRectF> teste;
  for (const CanvasOp& op : ovali)
    if (std::abs(op.rect->width() - 416) < 1e-9) {
      teste.push_back(*op.rect);
      EXPECT_DOUBLE_EQ(op.paint.strokeWidth, 6.24);
    }
  ASSERT_EQ(teste.size(), 2u);
  EXPECT_NEAR(teste[0].height(), 574.08, 1e-9);
  EXPECT_TRUE(vicinoForme(teste[0].center(), {480, 450}));
  EXPECT_TRUE(vicinoForme(teste[1].center(), {1152, 450}));

  const std::vector<CanvasOp> mani = comandiDelPittore(ManiPiediPainter(kAccentoForme), {1600, 900});
  const std::vector<CanvasOp> tracciati = comandiDiTipo(mani, CanvasOp::Kind::drawPath);
  ASSERT_FALSE(tracciati.empty());
  const QRectF palmo = tracciati[0].path.boundingRect();
  EXPECT_TRUE(vicinoForme(palmo.center(), {432, 558}));
  EXPECT_NEAR(palmo.width(), 288, 1e-6);
  EXPECT_NEAR(palmo.height(), 304, 1e-6);
  double cima = 900;
  for (const CanvasOp& op : comandiDiTipo(mani, CanvasOp::Kind::drawLine)) cima = std::min(cima, op.p1.y());
  EXPECT_NEAR(cima, 86, 1e-9) << "the second finger";
  const QPainterPath piede = tracciati[2].path;
  EXPECT_TRUE(vicinoForme(piede.elementAt(0), {914, 706}));
  EXPECT_TRUE(vicinoForme(piede.elementAt(5), {1505.6, 725.2}));
  bool anello = false;
  for (const CanvasOp& op : comandiDiTipo(mani, CanvasOp::Kind::drawCircle))
    if (op.paint.style == CanvasPaintStyle::stroke)
      anello = vicinoForme(op.p0, {1111.2, 482}) && op.radius == 48;
  EXPECT_TRUE(anello);

  // However small the plate, outlines stay 1.5 and the reference labels 9.
  for (const CanvasOp& op :
       comandiDiTipo(comandiDelPittore(VoltoPainter(kAccentoForme), {40, 20}), CanvasOp::Kind::drawOval))
    EXPECT_GE(op.paint.strokeWidth, 1.5);
  for (const CanvasOp& op : comandiDelPittore(ManiPiediPainter(kAccentoForme), {40, 20}))
    if (op.paint.style == CanvasPaintStyle::stroke && op.paint.color == kScuroForme) {
      EXPECT_GE(op.paint.strokeWidth, 1.5);
    }
  const std::vector<QRectF> nomi = scritteForme(
      comandiDelPittore(
          DaReferencePainter(kAccentoForme, {QStringLiteral("FOTO"), QStringLiteral("SEMPLICE")}), {60, 30}),
      kAccentoForme);
  ASSERT_EQ(nomi.size(), 2u) << "two names leave the third panel unlabelled";
  EXPECT_GT(nomi[0].height(), 5) << "size 9 at least";
}

TEST(SolidiPainter, TheCubeIsLitFromTheUpperLeftAndTheNamesFillOnlyTheirColumns) {
  const std::vector<CanvasOp> ops = comandiDelPittore(
      SolidiPainter(kAccentoForme, {QStringLiteral("cubo"), QStringLiteral("cilindro")}), {1600, 900});
  const std::vector<CanvasOp> facce = comandiDiTipo(ops, CanvasOp::Kind::drawPath);
  ASSERT_GE(facce.size(), 3u);
  EXPECT_EQ(facce[0].paint.color, valore(0.06)) << "top";
  EXPECT_EQ(facce[1].paint.color, valore(0.3)) << "left";
  EXPECT_EQ(facce[2].paint.color, valore(0.55)) << "right";
  EXPECT_TRUE(vicinoForme(facce[0].path.elementAt(0), {200, 414 - 0.36 * 400}));
  const std::vector<QRectF> nomi = scritteForme(ops, kAccentoForme);
  ASSERT_EQ(nomi.size(), 2u);
  EXPECT_NEAR(nomi[0].center().x(), 200, 6);
  EXPECT_NEAR(nomi[1].center().x(), 600, 6);
  // A narrow plate takes its size from the width.
  const std::vector<CanvasOp> stretta = comandiDelPittore(SolidiPainter(kAccentoForme, {}), {400, 900});
  EXPECT_TRUE(
      vicinoForme(comandiDiTipo(stretta, CanvasOp::Kind::drawPath)[0].path.elementAt(0), {50, 414 - 36}));
}

TEST(TavoleFigure, EveryPainterPaintsNothingAtASizeOfZero) {
  const auto luce = std::make_shared<DirezioneLuce>(direzioneLuceIniziale());
  const std::vector<std::function<std::unique_ptr<PittoreTavola>()>> pittori{
      [] { return std::make_unique<ValoriPainter>(kAccentoForme); },
      [] {
        return std::make_unique<SolidiPainter>(kAccentoForme, std::vector<QString>{QStringLiteral("a")});
      },
      [] { return std::make_unique<OggettiInFormePainter>(kAccentoForme); },
      [] { return std::make_unique<VoltoPainter>(kAccentoForme); },
      [] { return std::make_unique<ManiPiediPainter>(kAccentoForme); },
      [] { return std::make_unique<MovimentoPainter>(kAccentoForme); },
      [] {
        return std::make_unique<DaReferencePainter>(kAccentoForme, std::vector<QString>{QStringLiteral("a")});
      },
      [luce] {
        return std::make_unique<LucePainter>(luce, kAccentoForme, std::vector<QString>{QStringLiteral("a")});
      },
  };
  for (std::size_t i = 0; i < pittori.size(); ++i) {
    for (const QSizeF taglia : {QSizeF(0, 900), QSizeF(1600, 0), QSizeF(0, 0)})
      EXPECT_TRUE(comandiDelPittore(*pittori[i](), taglia).empty()) << i;
    EXPECT_FALSE(comandiDelPittore(*pittori[i](), {320, 180}).empty()) << i;
    EXPECT_FALSE(pittori[i]()->ridipingi(*pittori[i]())) << i;
  }
  EXPECT_TRUE(MovimentoPainter(1).ridipingi(MovimentoPainter(2)));
  EXPECT_TRUE(SolidiPainter(1, {QStringLiteral("a")}).ridipingi(SolidiPainter(1, {QStringLiteral("b")})));
}

TEST(MovimentoPainter, PosesFollowTheHeightOnAWidePlateAndAreSqueezedOnANarrowOne) {
  // The first pose's line of action starts at u 0.5: the third's centre; its end at u 0.45.
  const auto fine = [](QSizeF taglia) {
    const std::vector<CanvasOp> ops = comandiDelPittore(MovimentoPainter(kAccentoForme), taglia);
    const QPainterPath linea = comandiDiTipo(ops, CanvasOp::Kind::drawPath)[0].path;
    return linea.elementAt(linea.elementCount() - 1);
  };
  EXPECT_TRUE(vicinoForme(fine({1600, 900}), {1600.0 / 6 - 0.05 * 0.65 * 720, 0.08 * 900 + 720}));
  EXPECT_TRUE(vicinoForme(fine({600, 900}), {100 - 0.05 * 180, 0.08 * 900 + 720}));
}

}  // namespace
}  // namespace orv::ui
