#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_tavole_macchine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/comandi_del_pittore.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kAccentoMacchine = 0xFF2563EB;
constexpr double kLargoMacchine = 1600;
constexpr double kAltoMacchine = 900;

struct MacchinaDisegnata {
  std::shared_ptr<ValueNotifier<double>> fase = std::make_shared<ValueNotifier<double>>(0.0);
  std::shared_ptr<PezzoOsservato> scelto = std::make_shared<PezzoOsservato>();
  std::shared_ptr<PezzoOsservato> sbagliato = std::make_shared<PezzoOsservato>();

  MacchinaPainter pittore(MacchinaScuola macchina, std::vector<QString> nomi = {},
                          std::function<std::optional<QString>(double)> momento = {}) const {
    MacchinaPainter::Opzioni opzioni;
    opzioni.nomi = std::move(nomi);
    opzioni.momento = std::move(momento);
    opzioni.sbagliato = sbagliato;
    return MacchinaPainter(kAccentoMacchine, FaseMacchina(fase), macchina, scelto, std::move(opzioni));
  }
  std::vector<CanvasOp> ops(MacchinaScuola macchina, double t, std::vector<QString> nomi = {}) const {
    fase->setValue(t);
    return comandiDelPittore(pittore(macchina, std::move(nomi)), {kLargoMacchine, kAltoMacchine});
  }
};

bool vicinoMacchine(double a, double b, double scarto = 1e-6) {
  return std::abs(a - b) < scarto;
}

bool vicinoMacchine(QPointF a, QPointF b, double scarto = 0.01) {
  return std::abs(a.x() - b.x()) < scarto && std::abs(a.y() - b.y()) < scarto;
}

// Strokes of that width (a share of the height) in that colour.
std::vector<CanvasOp> trattiMacchine(const std::vector<CanvasOp>& ops, double larghezza,
                                     std::uint32_t colore) {
  std::vector<CanvasOp> scelti;
  for (const CanvasOp& op : ops) {
    if (op.paint.style == CanvasPaintStyle::stroke &&
        vicinoMacchine(op.paint.strokeWidth, larghezza * kAltoMacchine) && op.paint.color == colore &&
        !op.paint.gradient)
      scelti.push_back(op);
  }
  return scelti;
}

QRectF estensioneOp(const CanvasOp& op) {
  switch (op.kind) {
    case CanvasOp::Kind::drawLine:
      return QRectF(op.p0, op.p1).normalized();
    case CanvasOp::Kind::drawCircle:
      return QRectF(op.p0 - QPointF(op.radius, op.radius), op.p0 + QPointF(op.radius, op.radius));
    case CanvasOp::Kind::drawPath:
      return op.path.boundingRect();
    default:
      return op.rect.value_or(QRectF());
  }
}

std::vector<QString> nomiDiProva(MacchinaScuola macchina) {
  std::vector<QString> nomi;
  for (const int pezzo : pezziDi(macchina)) nomi.push_back(QStringLiteral("Pezzo %1").arg(pezzo));
  return nomi;
}

TEST(TavoleMacchine, TheCoilMachineAtRestCarriesCurrentThroughEnergisedCoilsAndSparksOnlyJustAfterItOpens) {
  const MacchinaDisegnata d;
  const auto percorso = [](const std::vector<CanvasOp>& ops) {
    return trattiMacchine(ops, 0.02, argbWithAlpha(kAccentoMacchine, 0.35));
  };
  const auto avvolte = [](const std::vector<CanvasOp>& ops, std::uint32_t colore) {
    return trattiMacchine(ops, 0.0035, colore);
  };
  const auto campo = [](const std::vector<CanvasOp>& ops) {
    return trattiMacchine(ops, 0.004, argbWithAlpha(kAccentoMacchine, 0.6));
  };
  const auto scintilla = [](const std::vector<CanvasOp>& ops) {
    std::vector<CanvasOp> raggi;
    for (const CanvasOp& op : trattiMacchine(ops, 0.004, kAccentoMacchine))
      if (op.kind == CanvasOp::Kind::drawLine &&
          vicinoMacchine(op.p0, {0.47 * kLargoMacchine, 0.201 * kAltoMacchine}))
        raggi.push_back(op);
    return raggi;
  };

  const std::vector<CanvasOp> ferma = d.ops(MacchinaScuola::bobine, 0);
  ASSERT_EQ(percorso(ferma).size(), 1u);
  EXPECT_TRUE(
      vicinoMacchine(percorso(ferma)[0].path.elementAt(0), {0.14 * kLargoMacchine, 0.40 * kAltoMacchine}));
  EXPECT_EQ(avvolte(ferma, argbWithAlpha(kAccentoMacchine, 0.85)).size(), 34u) << "17 windings on each coil";
  ASSERT_EQ(campo(ferma).size(), 4u) << "two field lines over each coil";
  // An upper half: from the left of its oval over the top to the right.
  const QRectF arco = campo(ferma)[0].path.boundingRect();
  EXPECT_NEAR(arco.left(), (0.295 - 0.006) * kLargoMacchine, 0.5);
  EXPECT_NEAR(arco.top(), (0.27 - 0.012) * kAltoMacchine, 0.5);
  EXPECT_NEAR(arco.bottom(), (0.27 - 0.012 + 0.33 + 0.012) / 2 * kAltoMacchine, 0.5);
  EXPECT_TRUE(scintilla(ferma).empty());

  const std::vector<CanvasOp> aperta = d.ops(MacchinaScuola::bobine, 0.22);
  EXPECT_TRUE(percorso(aperta).empty());
  EXPECT_TRUE(campo(aperta).empty());
  EXPECT_EQ(avvolte(aperta, valore(0.55)).size(), 34u) << "no current: grey windings";
  ASSERT_EQ(scintilla(aperta).size(), 4u);
  for (const CanvasOp& raggio : scintilla(aperta)) {
    EXPECT_NEAR(std::hypot(raggio.p1.x() - raggio.p0.x(), raggio.p1.y() - raggio.p0.y()),
                0.02 * kAltoMacchine, 1e-6);
    EXPECT_NEAR(std::abs(raggio.p1.x() - raggio.p0.x()), std::abs(raggio.p1.y() - raggio.p0.y()), 1e-6);
  }
  EXPECT_TRUE(scintilla(d.ops(MacchinaScuola::bobine, 0.3)).empty()) << "d ≈ 0.65: too far open to spark";
}

TEST(TavoleMacchine, TheCoilNeedleLeavesItsTubeAsTheArmatureDrops) {
  const MacchinaDisegnata d;
  const auto ago = [&](double t) {
    for (const CanvasOp& op : trattiMacchine(d.ops(MacchinaScuola::bobine, t), 0.006, valore(1.0)))
      if (op.kind == CanvasOp::Kind::drawLine &&
          vicinoMacchine(op.p0, {0.61 * kLargoMacchine, 0.9 * kAltoMacchine}))
        return op.p1.y() / kAltoMacchine;
    return -1.0;
  };
  EXPECT_NEAR(ago(0), 0.925, 1e-9);
  EXPECT_NEAR(ago(0.5), 0.925 + 0.9 * 0.045, 1e-9);
}

TEST(TavoleMacchine, TheRotaryCrankPinsRodHoldsTheNeedleBarUprightAndTheNeedleTravelsTwiceTheCrank) {
  EXPECT_TRUE(vicinoMacchine(pernoRotativa(0), {0.53, 0.245}, 1e-12));
  EXPECT_TRUE(vicinoMacchine(pernoRotativa(0.25), {0.53 + 0.035 * 9 / 16, 0.28}, 1e-12))
      << "clockwise: right at a quarter";
  EXPECT_NEAR(cimaBarraRotativa(0), 0.445, 1e-12);
  EXPECT_NEAR(cimaBarraRotativa(0.5), 0.515, 1e-12);
  EXPECT_NEAR(cimaBarraRotativa(0.25), 0.28 + std::sqrt(0.04 - 0.035 * 0.035), 1e-12);

  const MacchinaDisegnata d;
  const auto punta = [&](double t) {
    for (const CanvasOp& op : trattiMacchine(d.ops(MacchinaScuola::rotativa, t), 0.006, valore(1.0)))
      if (op.kind == CanvasOp::Kind::drawLine &&
          vicinoMacchine(op.p0, {0.53 * kLargoMacchine, 0.9 * kAltoMacchine}))
        return op.p1.y() / kAltoMacchine;
    return -1.0;
  };
  EXPECT_NEAR(punta(0), 0.925, 1e-9);
  EXPECT_NEAR(punta(0.5), 0.995, 1e-9);
  // The grommet rides on the bar's top.
  bool gommino = false;
  for (const CanvasOp& op : d.ops(MacchinaScuola::rotativa, 0.5))
    if (op.kind == CanvasOp::Kind::drawPath &&
        vicinoMacchine(op.path.boundingRect().topLeft(), {0.517 * kLargoMacchine, 0.51 * kAltoMacchine}))
      gommino = true;
  EXPECT_TRUE(gommino);
}

TEST(TavoleMacchine, ThePenPushesItsNeedleOutByTheCamsTravel) {
  const MacchinaDisegnata d;
  const std::vector<CanvasOp> ops = d.ops(MacchinaScuola::penna, 0.5);
  const std::vector<CanvasOp> ago = trattiMacchine(ops, 0.008, valore(1.0));
  ASSERT_EQ(ago.size(), 1u);
  EXPECT_NEAR(ago[0].p1.x() / kLargoMacchine, 0.675, 1e-9);
  EXPECT_NEAR(ago[0].p0.x() / kLargoMacchine, 0.487, 1e-9);
  bool camma = false;
  for (const CanvasOp& op : ops)
    if (op.kind == CanvasOp::Kind::drawCircle && vicinoMacchine(op.radius, 0.022 * kAltoMacchine) &&
        op.paint.color == valore(0.35)) {
      EXPECT_NEAR(op.p0.x() / kLargoMacchine, 0.314, 1e-9);
      camma = true;
    }
  EXPECT_TRUE(camma);
  EXPECT_NEAR(trattiMacchine(d.ops(MacchinaScuola::penna, 0), 0.008, valore(1.0))[0].p1.x() / kLargoMacchine,
              0.64, 1e-9);
}

TEST(TavoleMacchine, ASelectedGripLosesItsKnurlingOrRibsAndASelectedNeedleBarLightsItsNeedle) {
  struct Caso {
    MacchinaScuola macchina;
    int impugnatura;
    double larghezza;
    std::uint32_t tinta;
    QRectF dove;
  };
  const std::vector<Caso> casi{
      {MacchinaScuola::bobine, static_cast<int>(PezzoBobine::impugnatura), 0.003, valore(0.5),
       QRectF(QPointF(0.575, 0.7), QPointF(0.645, 0.86))},
      {MacchinaScuola::rotativa, static_cast<int>(PezzoRotativa::impugnatura), 0.003, valore(0.5),
       QRectF(QPointF(0.495, 0.66), QPointF(0.565, 0.86))},
      {MacchinaScuola::penna, static_cast<int>(PezzoPenna::impugnatura), 0.004, valore(0.45),
       QRectF(QPointF(0.345, 0.32), QPointF(0.53, 0.56))},
  };
  for (const Caso& caso : casi) {
    const MacchinaDisegnata d;
    const auto segni = [&]() {
      int n = 0;
      for (const CanvasOp& op : trattiMacchine(d.ops(caso.macchina, 0), caso.larghezza, caso.tinta)) {
        const QRectF r(op.p0.x() / kLargoMacchine, op.p0.y() / kAltoMacchine, 0, 0);
        if (op.kind == CanvasOp::Kind::drawLine && caso.dove.contains(r.topLeft())) ++n;
      }
      return n;
    };
    const int prima = segni();
    EXPECT_GT(prima, 0) << testoMacchina(caso.macchina).toStdString();
    d.scelto->setValue(caso.impugnatura);
    EXPECT_EQ(segni(), 0) << testoMacchina(caso.macchina).toStdString();
    d.sbagliato->setValue(caso.impugnatura);
    d.scelto->setValue(std::nullopt);
    EXPECT_EQ(segni(), prima) << "a wrong grip keeps its knurling";
  }
  EXPECT_EQ(trattiMacchine(MacchinaDisegnata().ops(MacchinaScuola::penna, 0), 0.004, valore(0.45)).size(),
            14u)
      << "7 ribs";

  for (const auto& [macchina, barra, x] :
       {std::tuple{MacchinaScuola::bobine, static_cast<int>(PezzoBobine::barraAgo), 0.61},
        std::tuple{MacchinaScuola::rotativa, static_cast<int>(PezzoRotativa::barraAgo), 0.53}}) {
    const MacchinaDisegnata d;
    d.scelto->setValue(barra);
    bool accesa = false;
    for (const CanvasOp& op : trattiMacchine(d.ops(macchina, 0), 0.006, kAccentoMacchine))
      if (op.kind == CanvasOp::Kind::drawLine &&
          vicinoMacchine(op.p0, {x * kLargoMacchine, 0.9 * kAltoMacchine}))
        accesa = true;
    EXPECT_TRUE(accesa) << testoMacchina(macchina).toStdString();
  }
}

TEST(TavoleMacchine, AWrongPartTurnsFlatGreyWithAFullOutlineUnlessItIsAlsoSelected) {
  const MacchinaDisegnata d;
  const int condensatore = static_cast<int>(PezzoBobine::condensatore);
  const QRectF corpo(QPointF(0.465 * kLargoMacchine, 0.33 * kAltoMacchine),
                     QPointF(0.515 * kLargoMacchine, 0.47 * kAltoMacchine));
  const auto riempimento = [&]() -> std::optional<CanvasOp> {
    for (const CanvasOp& op : d.ops(MacchinaScuola::bobine, 0))
      if (op.kind == CanvasOp::Kind::drawPath && op.paint.style == CanvasPaintStyle::fill &&
          vicinoMacchine(op.path.boundingRect().topLeft(), corpo.topLeft()) &&
          vicinoMacchine(op.path.boundingRect().bottomRight(), corpo.bottomRight()))
        return op;
    return std::nullopt;
  };
  const auto contorno = [&]() -> std::optional<CanvasOp> {
    for (const CanvasOp& op : d.ops(MacchinaScuola::bobine, 0))
      if (op.kind == CanvasOp::Kind::drawPath && op.paint.style == CanvasPaintStyle::stroke &&
          vicinoMacchine(op.path.boundingRect().topLeft(), corpo.topLeft()))
        return op;
    return std::nullopt;
  };
  ASSERT_TRUE(riempimento());
  EXPECT_TRUE(riempimento()->paint.gradient) << "metal shading at rest";
  EXPECT_EQ(contorno()->paint.color, valore(0.82));

  d.sbagliato->setValue(condensatore);
  EXPECT_FALSE(riempimento()->paint.gradient);
  EXPECT_EQ(riempimento()->paint.color, valore(0.45));
  EXPECT_EQ(contorno()->paint.color, valore(1.0));
  EXPECT_NEAR(contorno()->paint.strokeWidth, 0.0045 * kAltoMacchine, 1e-9);

  d.scelto->setValue(condensatore);
  EXPECT_EQ(riempimento()->paint.color, argbWithAlpha(kAccentoMacchine, 0.55)) << "the selection wins";
  EXPECT_EQ(contorno()->paint.color, kAccentoMacchine);
  EXPECT_NEAR(contorno()->paint.strokeWidth, 0.0045 * 1.5 * kAltoMacchine, 1e-9);

  // The pen's needle and membrane are lines: they take the grey straight.
  const MacchinaDisegnata penna;
  penna.sbagliato->setValue(static_cast<int>(PezzoPenna::ago));
  EXPECT_EQ(trattiMacchine(penna.ops(MacchinaScuola::penna, 0), 0.008, valore(0.45)).size(), 1u);
  penna.scelto->setValue(static_cast<int>(PezzoPenna::ago));
  EXPECT_EQ(trattiMacchine(penna.ops(MacchinaScuola::penna, 0), 0.008, kAccentoMacchine).size(), 1u);
}

TEST(TavoleMacchine,
     TheLegendNamesEveryPartAndLeadsFromTheSelectedRowToItsAnchorAndNothingIsDrawnThereWithout) {
  for (const MacchinaScuola macchina :
       {MacchinaScuola::bobine, MacchinaScuola::rotativa, MacchinaScuola::penna}) {
    const MacchinaDisegnata d;
    d.scelto->setValue(1);
    double destra = 0;
    for (const CanvasOp& op : d.ops(macchina, 0.5)) {
      const QRectF r = estensioneOp(op);
      destra = std::max(destra, r.right() - op.paint.strokeWidth / 2);
    }
    EXPECT_LE(destra, 0.7 * kLargoMacchine) << testoMacchina(macchina).toStdString();

    const std::vector<CanvasOp> conLegenda = d.ops(macchina, 0.5, nomiDiProva(macchina));
    const std::vector<CanvasOp> guida = trattiMacchine(conLegenda, 0.005, kAccentoMacchine);
    ASSERT_EQ(guida.size(), 1u);
    const int n = static_cast<int>(pezziDi(macchina).size());
    const double h = std::min(0.9 / n, 0.075);
    EXPECT_TRUE(
        vicinoMacchine(guida[0].p0, {0.706 * kLargoMacchine, ((1.5) * h + (1 - n * h) / 2) * kAltoMacchine}));
    const QPointF ancora = zonePezzo(macchina, 1).front().center();
    EXPECT_TRUE(vicinoMacchine(guida[0].p1, {ancora.x() * kLargoMacchine, ancora.y() * kAltoMacchine}));
    int puntiRighe = 0;
    for (const CanvasOp& op : conLegenda)
      if (op.kind == CanvasOp::Kind::drawCircle && vicinoMacchine(op.p0.x(), 0.718 * kLargoMacchine))
        ++puntiRighe;
    EXPECT_EQ(puntiRighe, n);
  }
}

TEST(TavoleMacchine, TheCaptionShowsOnlyWhenTheMomentHasWordsAndADrawingOfNoSizePaintsNothing) {
  const MacchinaDisegnata d;
  const auto sotto = [](const std::vector<CanvasOp>& ops) {
    int n = 0;
    for (const CanvasOp& op : ops)
      if (op.kind == CanvasOp::Kind::drawPath && op.paint.color == kAccentoMacchine &&
          vicinoMacchine(op.path.boundingRect().left(), 0.03 * kLargoMacchine, 0.04 * kAltoMacchine) &&
          op.path.boundingRect().top() >= 0.8 * kAltoMacchine)
        ++n;
    return n;
  };
  EXPECT_EQ(sotto(comandiDelPittore(d.pittore(MacchinaScuola::penna), {kLargoMacchine, kAltoMacchine})), 0);
  EXPECT_EQ(sotto(comandiDelPittore(d.pittore(MacchinaScuola::penna, {}, [](double) { return QString(); }),
                                    {kLargoMacchine, kAltoMacchine})),
            0);
  EXPECT_EQ(sotto(comandiDelPittore(
                d.pittore(MacchinaScuola::penna, {}, [](double) { return QStringLiteral("Ago giù"); }),
                {kLargoMacchine, kAltoMacchine})),
            1);

  for (const MacchinaScuola macchina :
       {MacchinaScuola::bobine, MacchinaScuola::rotativa, MacchinaScuola::penna}) {
    EXPECT_TRUE(comandiDelPittore(d.pittore(macchina, nomiDiProva(macchina)), {1600, 0}).empty());
    EXPECT_TRUE(comandiDelPittore(d.pittore(macchina, nomiDiProva(macchina)), {0, 900}).empty());
  }
}

// A strike moment too long for two lines at full size on a small drawing shrinks to fit
// whole in its box instead of being cut off mid-sentence; a short one keeps its full size.
TEST(TavoleMacchine, ALongMomentShrinksToTwoWholeLinesInItsBoxAndAShortOneKeepsItsSize) {
  const MacchinaDisegnata d;
  const QString lungo = QStringLiteral(
      "Circuito aperto: la molla anteriore si stacca dalla vite, il circuito si apre, "
      "le bobine lasciano l'armatura e la molla la riporta su");
  for (const QSizeF taglia : {QSizeF(460, 258.75), QSizeF(1600, 900)}) {
    const std::vector<CanvasOp> ops =
        comandiDelPittore(d.pittore(MacchinaScuola::bobine, {}, [&](double) { return lungo; }), taglia);
    QRectF scritta;
    std::optional<QRectF> taglio;
    for (const CanvasOp& op : ops) {
      if (op.kind == CanvasOp::Kind::clipRect && op.rect && op.rect->top() >= 0.79 * taglia.height())
        taglio = op.rect;
      if (op.kind == CanvasOp::Kind::drawPath && op.paint.color == kAccentoMacchine &&
          op.path.boundingRect().top() >= 0.79 * taglia.height())
        scritta = scritta.united(op.path.boundingRect());
    }
    ASSERT_FALSE(scritta.isEmpty()) << taglia.width();
    EXPECT_GE(scritta.left(), 0.03 * taglia.width() - 1) << taglia.width();
    EXPECT_LE(scritta.right(), 0.33 * taglia.width() + 1) << taglia.width();
    EXPECT_LE(scritta.bottom(), 0.92 * taglia.height() + 1) << taglia.width();
    if (taglio) {
      EXPECT_TRUE(taglio->adjusted(-1, -1, 1, 1).contains(scritta)) << taglia.width() << ": no line cut off";
    }
  }
  QRectF corto;
  for (const CanvasOp& op : comandiDelPittore(
           d.pittore(MacchinaScuola::bobine, {}, [](double) { return QStringLiteral("Ago giù"); }),
           {kLargoMacchine, kAltoMacchine}))
    if (op.kind == CanvasOp::Kind::drawPath && op.paint.color == kAccentoMacchine &&
        op.path.boundingRect().top() >= 0.79 * kAltoMacchine)
      corto = corto.united(op.path.boundingRect());
  EXPECT_GT(corto.height(), 0.025 * kAltoMacchine) << "a short moment at its full size, 0.042 H";
}

TEST(TavoleMacchine, PhaseSelectionAndWrongMarkRepaintAndOnlyTheDrawnWordsAskForANewPainter) {
  const MacchinaDisegnata d;
  const MacchinaPainter pittore = d.pittore(MacchinaScuola::rotativa, {QStringLiteral("a")});
  int avvisi = 0;
  pittore.ridisegno()->addListener([&] { ++avvisi; });
  d.fase->setValue(0.3);
  d.scelto->setValue(2);
  d.sbagliato->setValue(3);
  EXPECT_EQ(avvisi, 3);

  EXPECT_FALSE(pittore.shouldRepaint(d.pittore(MacchinaScuola::rotativa, {QStringLiteral("a")})));
  EXPECT_TRUE(pittore.shouldRepaint(d.pittore(MacchinaScuola::rotativa, {QStringLiteral("b")})));
  EXPECT_TRUE(pittore.shouldRepaint(d.pittore(MacchinaScuola::penna, {QStringLiteral("a")})));
}

}  // namespace
}  // namespace orv::ui
