#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_mestiere.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "orv_canvas_ui/tests/features/design/workspace/scuola/comandi_del_pittore.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kAccentoMestiere = 0xFF2563EB;
constexpr std::uint32_t kScuroMestiereProva = 0xFF0D1117;
constexpr std::uint32_t kGrigioMestiereProva = 0xFF5A6678;

std::vector<QString> descritti(const std::vector<CanvasOp>& ops) {
  std::vector<QString> fuori;
  for (const CanvasOp& op : ops) {
    fuori.push_back(op.describe() + QStringLiteral(" ") + op.paint.describe() +
                    (op.rect ? QStringLiteral(" %1,%2,%3,%4")
                                   .arg(op.rect->x())
                                   .arg(op.rect->y())
                                   .arg(op.rect->width())
                                   .arg(op.rect->height())
                             : QString()) +
                    QStringLiteral(" %1,%2 %3,%4 r%5")
                        .arg(op.p0.x())
                        .arg(op.p0.y())
                        .arg(op.p1.x())
                        .arg(op.p1.y())
                        .arg(op.radius));
  }
  return fuori;
}

// Glyph paths filled in that colour: the labels.
std::vector<QRectF> scritteMestiere(const std::vector<CanvasOp>& ops, std::uint32_t colore) {
  std::vector<QRectF> fuori;
  for (const CanvasOp& op : comandiDiTipo(ops, CanvasOp::Kind::drawPath))
    if (op.paint.style == CanvasPaintStyle::fill && op.paint.color == colore && !op.paint.gradient &&
        op.path.elementCount() > 12)
      fuori.push_back(op.path.boundingRect());
  return fuori;
}

bool vicinoMestiere(double a, double b, double scarto = 0.01) {
  return std::abs(a - b) < scarto;
}

const std::array<TavolaScuola, 8> kTecniche{TavolaScuola::tecPelle,       TavolaScuola::tecLinea,
                                            TavolaScuola::tecRiempimento, TavolaScuola::tecFrusta,
                                            TavolaScuola::tecStrisciata,  TavolaScuola::tecRs,
                                            TavolaScuola::tecMorbido,     TavolaScuola::tecColore};

TEST(TecnicaPainter, EachTechniqueDrawsTheSameEveryTimeAndAnUnknownIdOnlyItsPanelsAndLabels) {
  const QSizeF taglia(1600, 900);
  std::set<QString> tutte;
  for (const TavolaScuola tavola : kTecniche) {
    const TecnicaPainter pittore(tavola, kAccentoMestiere, QStringLiteral("Così"),
                                 QStringLiteral("Non così"));
    const std::vector<QString> prima = descritti(comandiDelPittore(pittore, taglia));
    EXPECT_EQ(prima,
              descritti(comandiDelPittore(TecnicaPainter(tavola, kAccentoMestiere, QStringLiteral("Così"),
                                                         QStringLiteral("Non così")),
                                          taglia)))
        << nomeTavola(tavola).toStdString();
    EXPECT_GT(prima.size(), 12u) << nomeTavola(tavola).toStdString();
    QString tutto;
    for (const QString& riga : prima) tutto += riga;
    tutte.insert(tutto);
  }
  EXPECT_EQ(tutte.size(), 8u) << "each id its own drawing";

  const std::vector<CanvasOp> vuota = comandiDelPittore(
      TecnicaPainter(TavolaScuola::luce, kAccentoMestiere, QStringLiteral("Sì"), QStringLiteral("No")),
      taglia);
  EXPECT_TRUE(comandiDiTipo(vuota, CanvasOp::Kind::drawLine).empty());
  EXPECT_TRUE(comandiDiTipo(vuota, CanvasOp::Kind::drawCircle).empty());
  EXPECT_EQ(
      scritteMestiere(vuota, kAccentoMestiere).size() + scritteMestiere(vuota, kGrigioMestiereProva).size(),
      2u);
  EXPECT_EQ(comandiDiTipo(vuota, CanvasOp::Kind::drawPath).size(), 4u) << "two panels, two labels";

  EXPECT_FALSE(
      TecnicaPainter(TavolaScuola::tecRs, 1, QStringLiteral("a"), QStringLiteral("b"))
          .ridipingi(TecnicaPainter(TavolaScuola::tecRs, 1, QStringLiteral("a"), QStringLiteral("b"))));
  EXPECT_TRUE(
      TecnicaPainter(TavolaScuola::tecRs, 1, QStringLiteral("a"), QStringLiteral("b"))
          .ridipingi(TecnicaPainter(TavolaScuola::tecMorbido, 1, QStringLiteral("a"), QStringLiteral("b"))));
}

// What a drawing command covers: a line or stroke with half its width (and its blur) around
// it, a dot its disc; none for fills of shapes (panels and labels).
std::optional<QRectF> coperto(const CanvasOp& op) {
  const double mezzo = op.paint.strokeWidth / 2 + 3 * op.paint.maskBlurSigma;
  switch (op.kind) {
    case CanvasOp::Kind::drawLine:
      return QRectF(op.p0, op.p1).normalized().adjusted(-mezzo, -mezzo, mezzo, mezzo);
    case CanvasOp::Kind::drawCircle:
      return QRectF(op.p0 - QPointF(op.radius, op.radius), QSizeF(2 * op.radius, 2 * op.radius));
    case CanvasOp::Kind::drawPath:
      if (op.paint.style != CanvasPaintStyle::stroke) return std::nullopt;
      return op.path.boundingRect().adjusted(-mezzo, -mezzo, mezzo, mezzo);
    default:
      return std::nullopt;
  }
}

// Each panel's label in its own row at the top: no dab, line or colour band of any technique
// reaches it, and a label too long for the panel shrinks into it on a narrow plate.
TEST(TecnicaPainter, NoDrawingCoversThePanelsLabelsAndALongLabelShrinksIntoItsPanel) {
  const QString lungo = QStringLiteral("Non così: mai a strati sovrapposti");
  for (const QSizeF taglia : {QSizeF(1600, 900), QSizeF(460, 258.75)}) {
    const double m = std::min(taglia.width(), taglia.height());
    for (const TavolaScuola tavola : kTecniche) {
      const TecnicaPainter pittore(tavola, kAccentoMestiere, QStringLiteral("Così"), lungo);
      const std::vector<CanvasOp> ops = comandiDelPittore(pittore, taglia);
      std::vector<QRectF> etichette = scritteMestiere(ops, kAccentoMestiere);
      const std::vector<QRectF> no = scritteMestiere(ops, kGrigioMestiereProva);
      ASSERT_EQ(etichette.size(), 1u) << nomeTavola(tavola).toStdString();
      ASSERT_EQ(no.size(), 1u) << nomeTavola(tavola).toStdString();
      EXPECT_GT(no[0].left(), taglia.width() / 2) << nomeTavola(tavola).toStdString();
      EXPECT_LT(no[0].right(), taglia.width() - 0.04 * m) << "inside its panel, " << taglia.width();
      etichette.push_back(no[0]);
      for (const CanvasOp& op : ops) {
        const std::optional<QRectF> zona = coperto(op);
        if (!zona) continue;
        for (const QRectF& etichetta : etichette)
          EXPECT_FALSE(zona->intersects(etichetta))
              << nomeTavola(tavola).toStdString() << " " << taglia.width() << " op at " << zona->top();
      }
    }
  }
}

TEST(TecnicaPainter, TheColourPlateHasTheDarkShadeOnTopTheRightWayAndAtTheBottomTheWrongWay) {
  const TecnicaPainter pittore(TavolaScuola::tecColore, kAccentoMestiere, QStringLiteral("a"),
                               QStringLiteral("b"));
  const std::uint32_t scura = lerpArgb(kAccentoMestiere, kScuroMestiereProva, 0.55);
  const std::uint32_t chiara = lerpArgb(kAccentoMestiere, 0xFFF3F4F6, 0.55);
  const std::vector<CanvasOp> linee =
      comandiDiTipo(comandiDelPittore(pittore, {1600, 900}), CanvasOp::Kind::drawLine);
  ASSERT_EQ(linee.size(), 6u);
  EXPECT_EQ((std::vector<std::uint32_t>{linee[0].paint.color, linee[1].paint.color, linee[2].paint.color}),
            (std::vector<std::uint32_t>{scura, kAccentoMestiere, chiara}));
  EXPECT_EQ((std::vector<std::uint32_t>{linee[3].paint.color, linee[4].paint.color, linee[5].paint.color}),
            (std::vector<std::uint32_t>{chiara, kAccentoMestiere, scura}));
  EXPECT_LT(linee[0].p0.y(), linee[1].p0.y());
  // Sixteen specks, each in the lower part of the band above its own.
  const std::vector<CanvasOp> punti =
      comandiDiTipo(comandiDelPittore(pittore, {1600, 900}), CanvasOp::Kind::drawCircle);
  ASSERT_EQ(punti.size(), 16u);
  for (std::size_t k = 0; k < 16; ++k) {
    const CanvasOp& banda = linee[3 + 1 + k / 8];
    EXPECT_LT(punti[k].p0.y(), banda.p0.y()) << k;
    EXPECT_GT(punti[k].p0.x(), 800) << "only on the wrong way";
    EXPECT_EQ(punti[k].paint.color, argbWithAlpha(banda.paint.color, 0.7));
  }
}

TEST(TavoleMestiere, EveryPainterPaintsNothingAtASizeOfZero) {
  const std::vector<std::function<std::unique_ptr<PittoreTavola>()>> pittori{
      [] {
        return std::make_unique<TecnicaPainter>(TavolaScuola::tecRiempimento, kAccentoMestiere, QString(),
                                                QString());
      },
      [] { return std::make_unique<StencilPainter>(kAccentoMestiere, std::vector<QString>{}); },
      [] { return std::make_unique<GuarigionePainter>(kAccentoMestiere, std::vector<QString>{}); },
      [] {
        return std::make_unique<ConsensoPainter>(kAccentoMestiere, QStringLiteral("a"), QStringLiteral("b"),
                                                 std::vector<QString>{QStringLiteral("c")},
                                                 std::vector<QString>{QStringLiteral("d")});
      },
      [] { return std::make_unique<PortfolioPainter>(kAccentoMestiere, std::vector<QString>{}); },
      [] { return std::make_unique<SocialPainter>(kAccentoMestiere, std::vector<QString>{}); },
      [] {
        return std::make_unique<PrezziPainter>(kAccentoMestiere, std::vector<QString>{QStringLiteral("a")},
                                               QStringLiteral("b"), QStringLiteral("c"));
      },
      [] {
        return std::make_unique<AgendaPainter>(kAccentoMestiere, QStringLiteral("L M"),
                                               std::vector<QString>{QStringLiteral("a")});
      },
  };
  for (std::size_t i = 0; i < pittori.size(); ++i) {
    for (const QSizeF taglia : {QSizeF(0, 900), QSizeF(1600, 0), QSizeF(0, 0)})
      EXPECT_TRUE(comandiDelPittore(*pittori[i](), taglia).empty()) << i;
    EXPECT_FALSE(comandiDelPittore(*pittori[i](), {320, 180}).empty()) << i;
    EXPECT_FALSE(pittori[i]()->ridipingi(*pittori[i]())) << i;
  }
}

TEST(ConsensoPainter, OneLongItemShrinksEveryRowOfBothColumnsToOneSizeAndEmptyListsDrawNoRows) {
  const QSizeF taglia(1600, 900);
  const std::vector<QString> voci{QStringLiteral("Documento"), QStringLiteral("Allergie"),
                                  QStringLiteral("Disegno"), QStringLiteral("Cura"), QStringLiteral("Firma")};
  const std::vector<QString> stop{QStringLiteral("Ubriaco"), QStringLiteral("Pelle ferita")};
  const ConsensoPainter corto(kAccentoMestiere, QStringLiteral("Consenso"), QStringLiteral("Stop"), voci,
                              stop);
  EXPECT_DOUBLE_EQ(corto.grandezzaComune(taglia), 0.058 * 900);
  std::vector<QString> lunghe = voci;
  lunghe[2] = QStringLiteral(
      "Disegno, misura, zona del corpo, colori e posizione approvati per iscritto dal cliente "
      "prima di aprire gli aghi sterili");
  const ConsensoPainter lungo(kAccentoMestiere, QStringLiteral("Consenso"), QStringLiteral("Stop"), lunghe,
                              stop);
  const double comune = lungo.grandezzaComune(taglia);
  EXPECT_LT(comune, 0.058 * 900);
  // The stop column's first label is drawn smaller too.
  const auto primaStop = [&](const ConsensoPainter& pittore) {
    for (const QRectF& r :
         scritteMestiere(comandiDelPittore(pittore, taglia), argbWithAlpha(kScuroMestiereProva, 0.85)))
      return r.height();
    return 0.0;
  };
  EXPECT_LT(primaStop(lungo), primaStop(corto));
  EXPECT_GT(primaStop(lungo), 0);

  // Rows: five on the sheet, none in an empty stop column, and the row boxes still divide by one.
  const auto caselle = [&](const ConsensoPainter& pittore) {
    int n = 0;
    for (const CanvasOp& op : comandiDiTipo(comandiDelPittore(pittore, taglia), CanvasOp::Kind::drawPath))
      if (op.paint.style == CanvasPaintStyle::stroke && op.paint.color == kAccentoMestiere &&
          op.paint.strokeWidth == 1.2)
        ++n;
    return n;
  };
  EXPECT_EQ(caselle(corto), 5);
  EXPECT_EQ(caselle(ConsensoPainter(kAccentoMestiere, QString(), QString(), {}, stop)), 0);
  EXPECT_TRUE(comandiDiTipo(comandiDelPittore(
                                ConsensoPainter(kAccentoMestiere, QString(), QString(), voci, {}), taglia),
                            CanvasOp::Kind::drawCircle)
                  .empty());
  EXPECT_EQ(ConsensoPainter::rigaVoce(taglia, 0, 0), ConsensoPainter::rigaVoce(taglia, 0, 1));
}

// Four panels 0.2 w wide: on a narrow plate the long subtitles shrink to one line within
// their panel and half the gaps, never into the next one; short titles keep 0.06 m, centred
// over their panel at 0.1 h.
TEST(GuarigionePainter, LabelsWiderThanTheirPanelShrinkInsteadOfRunningIntoTheNext) {
  const GuarigionePainter pittore(
      kAccentoMestiere,
      {QStringLiteral("Giorno 1"), QStringLiteral("Giorno 3"), QStringLiteral("Giorno 14"),
       QStringLiteral("Settimana 6"), QStringLiteral("Rosso, pellicola"), QStringLiteral("Crosticine"),
       QStringLiteral("Lattiginoso"), QStringLiteral("Guarito")});
  const std::uint32_t sotto = argbWithAlpha(kScuroMestiereProva, 0.7);
  for (const QSizeF taglia : {QSizeF(460, 258.75), QSizeF(1600, 900)}) {
    const std::vector<QRectF> righe = scritteMestiere(comandiDelPittore(pittore, taglia), sotto);
    ASSERT_EQ(righe.size(), 4u) << taglia.width();
    for (std::size_t i = 0; i < 4; ++i) {
      const double centro = (0.04 + 0.24 * double(i) + 0.1) * taglia.width();
      EXPECT_GE(righe[i].left(), centro - 0.115 * taglia.width() - 1e-6) << taglia.width() << " " << i;
      EXPECT_LE(righe[i].right(), centro + 0.115 * taglia.width() + 1e-6) << taglia.width() << " " << i;
      EXPECT_NEAR(righe[i].center().y(), 0.87 * taglia.height(), 0.03 * taglia.height());
      if (i > 0) {
        EXPECT_LT(righe[i - 1].right(), righe[i].left()) << "apart, " << taglia.width();
      }
    }
  }
  const std::vector<QRectF> titoli =
      scritteMestiere(comandiDelPittore(pittore, {1600, 900}), kGrigioMestiereProva);
  ASSERT_EQ(titoli.size(), 3u);
  EXPECT_NEAR(titoli[0].center().x(), 0.14 * 1600, 2);
  EXPECT_NEAR(titoli[0].center().y(), 0.1 * 900, 0.02 * 900);
  EXPECT_GT(titoli[0].height(), 0.035 * 900) << "at its full size, 0.06 m";
}

TEST(StencilPainter, TheCleanLinePanelsRulerReadsOneToOne) {
  const QSizeF taglia(1600, 900);
  const std::vector<QRectF> grigie =
      scritteMestiere(comandiDelPittore(StencilPainter(kAccentoMestiere, {}), taglia), kGrigioMestiereProva);
  TextStyle stile;
  stile.color = kGrigioMestiereProva;
  stile.fontSize = 0.05 * 900;
  stile.fontWeight = 800;
  stile.letterSpacing = 1.2;
  const QRectF attesa =
      TextParagraph(QStringLiteral("1:1"), stile, TextAlign::left, std::nullopt).glyphs().boundingRect();
  bool trovata = false;
  for (const QRectF& r : grigie) {
    if (std::abs(r.width() - attesa.width()) < 0.5 && std::abs(r.height() - attesa.height()) < 0.5) {
      trovata = true;
      EXPECT_NEAR(r.center().x(), (0.365 + 0.135) * 1600, 3) << "under the middle panel";
      EXPECT_GT(r.top(), 0.83 * 900);
    }
  }
  EXPECT_TRUE(trovata);
}

TEST(TavoleMestiere, ThePricePlatesItemsAndLabelRowsStandAtTheirMeasures) {
  const QSizeF taglia(1600, 900);
  const std::array<QRectF, 6> voci = PrezziPainter::voci(taglia);
  const std::array<double, 7> bordi{80, 252.8, 483.2, 684.8, 944, 1347.2, 1520};
  for (std::size_t j = 0; j < 6; ++j) {
    EXPECT_TRUE(vicinoMestiere(voci[j].left(), bordi[j])) << j;
    EXPECT_TRUE(vicinoMestiere(voci[j].right(), bordi[j + 1])) << j;
  }
  EXPECT_TRUE(vicinoMestiere(PrezziPainter::riquadroVoce(taglia, 0).top(), 396));
  EXPECT_TRUE(vicinoMestiere(PrezziPainter::riquadroVoce(taglia, 2).bottom(), 477));
  EXPECT_TRUE(vicinoMestiere(PrezziPainter::riquadroVoce(taglia, 1).top(), 495));
  EXPECT_TRUE(vicinoMestiere(PrezziPainter::riquadroVoce(taglia, 5).bottom(), 603));
  EXPECT_TRUE(vicinoMestiere(PrezziPainter::riquadroVoce(taglia, 0).left(), 80 + 32));

  const std::vector<QString> quattro{QStringLiteral("Disegno"), QStringLiteral("Materiali"),
                                     QStringLiteral("Preparazione"), QStringLiteral("Affitto")};
  const PrezziPainter pittore(kAccentoMestiere, quattro, QStringLiteral("Acconto"), QStringLiteral("Saldo"));
  const std::vector<CanvasOp> ops = comandiDelPittore(pittore, taglia);
  const std::vector<CanvasOp> rettangoli = comandiDiTipo(ops, CanvasOp::Kind::drawRect);
  ASSERT_EQ(rettangoli.size(), 6u);
  for (std::size_t j = 0; j < 6; ++j) EXPECT_EQ(rettangoli[j].paint.color == kAccentoMestiere, j == 4) << j;
  EXPECT_EQ(scritteMestiere(ops, kScuroMestiereProva).size(), 4u + 1u) << "four items and the balance";
  EXPECT_TRUE(scritteMestiere(ops, kAccentoMestiere).empty()) << "item 4 has no label";
  // The deposit: the accent part of the lower bar.
  bool acconto = false;
  for (const CanvasOp& op : comandiDiTipo(ops, CanvasOp::Kind::drawPath))
    if (op.paint.color == kAccentoMestiere && op.paint.style == CanvasPaintStyle::fill)
      acconto = vicinoMestiere(op.path.boundingRect().left(), 80) &&
                vicinoMestiere(op.path.boundingRect().right(), 512);
  EXPECT_TRUE(acconto);
  // One long label makes all smaller.
  std::vector<QString> lunghe = quattro;
  lunghe[1] = QStringLiteral("Materiali monouso sterili e pigmenti certificati");
  EXPECT_LT(PrezziPainter(kAccentoMestiere, lunghe, {}, {}).grandezzaComune(taglia),
            pittore.grandezzaComune(taglia));
}

TEST(TavoleMestiere, TheAgendaPhonesAndCardsStandAtTheirMeasuresAndALongLegendEndsInAnEllipsis) {
  const QSizeF taglia(1600, 900);
  const std::vector<CanvasOp> agenda =
      comandiDelPittore(AgendaPainter(kAccentoMestiere, QStringLiteral("Lun Mar Mer Gio Ven"), {}), taglia);
  std::vector<double> verticali;
  for (const CanvasOp& op : comandiDiTipo(agenda, CanvasOp::Kind::drawLine))
    if (op.p0.x() == op.p1.x() && op.paint.color == 0xFFD6E4F0) verticali.push_back(op.p0.x());
  ASSERT_EQ(verticali.size(), 6u);
  EXPECT_TRUE(vicinoMestiere(verticali[1] - verticali[0], 288));
  const QRectF prima = comandiDiTipo(agenda, CanvasOp::Kind::drawPath)[5].path.boundingRect();
  EXPECT_TRUE(vicinoMestiere(prima.top(), 236.7)) << prima.top();
  EXPECT_TRUE(vicinoMestiere(prima.bottom(), 444.6)) << prima.bottom();
  EXPECT_TRUE(vicinoMestiere(prima.left(), 80 + 0.12 * 288));

  const std::vector<CanvasOp> social = comandiDelPittore(SocialPainter(kAccentoMestiere, {}), taglia);
  int telefoni = 0;
  for (const CanvasOp& op : comandiDiTipo(social, CanvasOp::Kind::drawPath)) {
    if (op.paint.style == CanvasPaintStyle::stroke && op.paint.color == kGrigioMestiereProva &&
        op.paint.strokeWidth == 2) {
      ++telefoni;
      EXPECT_TRUE(vicinoMestiere(op.path.boundingRect().width(), 412.92));
      EXPECT_TRUE(vicinoMestiere(op.path.boundingRect().height(), 666));
    }
  }
  EXPECT_EQ(telefoni, 2);
  const std::vector<CanvasOp> portfolio = comandiDelPittore(PortfolioPainter(kAccentoMestiere, {}), taglia);
  int carte = 0;
  for (const CanvasOp& op : comandiDiTipo(portfolio, CanvasOp::Kind::drawPath)) {
    const QRectF r = op.path.boundingRect();
    if (vicinoMestiere(r.width(), 304) && vicinoMestiere(r.height(), 297)) ++carte;
  }
  EXPECT_GE(carte, 14) << "seven straight cards filled and outlined";

  const QString lunga =
      QStringLiteral("Tempo bloccato per disegnare i progetti della settimana e rispondere ai clienti");
  const QStringList righe = righeScritte(lunga, 40, 300);
  ASSERT_EQ(righe.size(), 2);
  EXPECT_TRUE(righe[1].endsWith(QStringLiteral("…")));
  EXPECT_EQ(righeScritte(QStringLiteral("Breve"), 40, 300), QStringList{QStringLiteral("Breve")});
  EXPECT_TRUE(righeScritte(lunga, 0, 300).isEmpty());
}

}  // namespace
}  // namespace orv::ui
