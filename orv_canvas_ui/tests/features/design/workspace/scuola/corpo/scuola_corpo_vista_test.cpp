#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_vista.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <QStackedLayout>
#include <cmath>
#include <map>
#include <numbers>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/corpo_del_bundle.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/tela_della_posa.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/timer_service.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

TEST(TavolaDimensione, TheSliderRunsFromTodayToTwentyYearsInFourSteps) {
  TavolaDimensione plate(0xFF2563EB);
  plate.resize(640, 460);
  plate.show();
  const std::shared_ptr<const S> strings = S::current();
  EXPECT_EQ(plate.testo()->text(), strings->t(QStringLiteral("scuola_libro.dimensione_oggi")));
  EXPECT_EQ(plate.cursore()->maximum() - plate.cursore()->minimum(), 4);
  plate.cursore()->setValue(plate.cursore()->maximum());
  EXPECT_EQ(plate.anni().value(), 20);
  EXPECT_EQ(plate.testo()->text(), strings->t(QStringLiteral("scuola_libro.dimensione_anni"),
                                              {{QStringLiteral("anni"), QStringLiteral("20")}}));
  plate.cursore()->setValue(1);
  EXPECT_EQ(plate.anni().value(), 5);
  EXPECT_EQ(plate.objectName(), QStringLiteral("libro:tavola.dimensione"));
  EXPECT_EQ(plate.disegno()->heightForWidth(1600), 900) << "a 16:9 drawing";
}

constexpr std::uint32_t kColore = 0xFF2563EB;

// Body plates with the built-in body read from the source tree's assets, or (`vuoto`) from
// an asset folder without it, where the body never loads.
struct TavolaCorpoTest : ConIlCorpoDelBundle {
  void senzaCorpo() {
    AssetStore::instance().setRoot(vuoto.path());
    BundledMannequinAsset::dimenticaLeCache();
  }
  orv::testing::TempDir vuoto;
  ManualTimerService timers;
};

TEST_F(TavolaCorpoTest, TheFlatFigureAnswersTapsAndTheCaptionNamesTheZoneAndItsNote) {
  senzaCorpo();
  const std::shared_ptr<const S> t = S::current();
  TavolaCorpo prova(ModoCorpo::prova, kColore, &timers);
  EXPECT_FALSE(prova.corpo3d()) << "the quiz's mode shows the flat figure only";
  EXPECT_EQ(prova.objectName(), QStringLiteral("libro:tavola.corpo.prova"));

  TavolaCorpo tavola(ModoCorpo::invecchia, kColore, &timers);
  tavola.resize(480, 520);
  tavola.show();
  EXPECT_EQ(tavola.testo()->text(), TavolaCorpo::didascalia(ModoCorpo::invecchia, kColore, std::nullopt));
  EXPECT_TRUE(tavola.testo()->text().contains(t->t(QStringLiteral("scuola_libro.corpo_tocca"))));
  ASSERT_TRUE(tavola.corpo3d());
  ASSERT_TRUE(attendi(*tavola.corpo3d()));
  EXPECT_FALSE(tavola.corpo3d()->zone()) << "a body that cannot load leaves the flat figure";
  EXPECT_TRUE(tavola.figura()->isVisible());
  // The left knee's back: the back figure's zone left of its midline.
  QWidget* figura = tavola.figura();
  std::optional<QPoint> ginocchio;
  for (int y = 0; y < figura->height() && !ginocchio; ++y) {
    for (int x = figura->width() / 2; x < figura->width() && !ginocchio; ++x) {
      const QPointF p(x / double(figura->width()), y / double(figura->height()));
      const auto z = zonaDaTocco(p);
      if (z && z->second == ZonaCorpo::incavoGinocchio && inFigura(p).second.x() < 0)
        ginocchio = QPoint(x, y);
    }
  }
  ASSERT_TRUE(ginocchio);
  QTest::mouseClick(figura, Qt::LeftButton, {}, *ginocchio);
  ASSERT_TRUE(tavola.scelta().value());
  EXPECT_EQ(*tavola.scelta().value(), std::pair(VistaCorpo::dietro, ZonaCorpo::incavoGinocchio));
  const QString testo = tavola.testo()->text();
  EXPECT_TRUE(testo.contains(t->t(QStringLiteral("scuola_libro.corpo_incavoGinocchio")) +
                             QStringLiteral("</span> · ") +
                             t->t(QStringLiteral("scuola_libro.corpo_inv_piega_nota"))))
      << testo.toStdString();
  EXPECT_TRUE(testo.contains(QStringLiteral("font-weight:800; color:#2563eb")));
  // A miss changes nothing.
  QTest::mouseClick(figura, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(tavola.scelta().value()->second, ZonaCorpo::incavoGinocchio);
  // Other modes give the zone's own note.
  EXPECT_TRUE(
      TavolaCorpo::didascalia(ModoCorpo::mappa, kColore, std::pair(VistaCorpo::davanti, ZonaCorpo::pieGomito))
          .contains(t->t(QStringLiteral("scuola_libro.corpo_pieGomito_nota"))));
  // The ageing legend: four swatches in order.
  const QList<QWidget*> campioni =
      tavola.findChildren<QWidget*>(QRegularExpression("^libro:tavola.corpo.famiglia"));
  ASSERT_EQ(campioni.size(), 4);
  EXPECT_EQ(campioni[3]->objectName(), QStringLiteral("libro:tavola.corpo.famiglia.piega"));
}

TEST_F(TavolaCorpoTest, EachModeStartsFromItsCameraAndTheSleeveTintStaysOnTheSleeveArm) {
  senzaCorpo();
  struct Caso {
    ModoCorpo modo;
    CameraMaglia camera;
  };
  for (const Caso& c : {Caso{ModoCorpo::mappa, {0.25, -0.08, 1}}, Caso{ModoCorpo::lato, {0.25, -0.08, 1}},
                        Caso{ModoCorpo::pieghe, {0.7, -0.1, 1}}, Caso{ModoCorpo::manica, {-0.35, 0.25, 1}}}) {
    TavolaCorpo tavola(c.modo, kColore, &timers);
    EXPECT_EQ(tavola.corpo3d()->vista().camera(), c.camera) << nomeModo(c.modo).toStdString();
  }
  SetUp();
  TavolaCorpo manica(ModoCorpo::manica, kColore, &timers);
  ASSERT_TRUE(attendi(*manica.corpo3d()));
  CorpoScuola3D& corpo = *manica.corpo3d();
  ASSERT_TRUE(corpo.zone());
  ASSERT_TRUE(corpo.maschera());
  ASSERT_TRUE(corpo.primoPiano()) << "the sleeve close-up";
  EXPECT_DOUBLE_EQ(corpo.primoPiano()->ampiezza, 0.62);
  EXPECT_FALSE(corpo.linee().empty());
  const std::vector<std::int8_t>& zone = *corpo.zone();
  const std::vector<std::uint8_t>& braccio = *corpo.maschera();
  // An outer upper arm vertex on each arm.
  int sullaManica = -1, sullAltro = -1;
  for (std::size_t v = 0; v < zone.size(); ++v) {
    if (zone[v] != std::int8_t(ZonaCorpo::braccioEsterno)) continue;
    (braccio[v] ? sullaManica : sullAltro) = int(v);
  }
  ASSERT_GE(sullaManica, 0);
  ASSERT_GE(sullAltro, 0);
  const auto [tinte, semplici] = tabelleDelleTinte(std::nullopt, kColore, tintaManica(kColore));
  EXPECT_NE(tintaDi(sullaManica, zone, &braccio, tinte, semplici, 1), grigioDellaLuce(1));
  EXPECT_EQ(tintaDi(sullAltro, zone, &braccio, tinte, semplici, 1), grigioDellaLuce(1));
  const auto [scelte, sempliciScelte] =
      tabelleDelleTinte(ZonaCorpo::braccioEsterno, kColore, tintaManica(kColore));
  EXPECT_EQ(tintaDi(sullAltro, zone, &braccio, scelte, sempliciScelte, 1), kColore)
      << "the selected zone everywhere";
  EXPECT_EQ(tintaDi(sullaManica, zone, &braccio, scelte, sempliciScelte, 1), kColore);
}

TEST(TavolaCorpo, TheLessonTintsAndHowTheyLookOnSkin) {
  using Z = ZonaCorpo;
  EXPECT_EQ(tintaLato(Z::polpaccio, kColore), (TintaZona{kColore, 0.4}));
  EXPECT_EQ(tintaLato(Z::tricipite, kColore), (TintaZona{valore(0.45), 0.7}));
  EXPECT_EQ(tintaLato(Z::petto, kColore), (TintaZona{kColore, 0}));
  EXPECT_EQ(tintaPieghe(kColore)(Z::collo), (TintaZona{0xFF4F7BD8, 0.45}));
  EXPECT_EQ(tintaPieghe(kColore)(Z::spalla), (TintaZona{kColore, 0.3}));
  EXPECT_EQ(tintaManica(kColore)(Z::avambraccioInterno), (TintaZona{kColore, 0.65}));
  EXPECT_EQ(tintaManica(kColore)(Z::mano), (TintaZona{kColore, 0}));
  EXPECT_EQ(tintaInvecchia(Invecchia::consuma, kColore), (TintaZona{0xFFD63A2F, 0.8}));
  EXPECT_EQ(comeSullaPelle(0xFF0000FF, 0), 0xFFE3B79Du);
  EXPECT_EQ(comeSullaPelle(0xFFD63A2F, 0), 0xFFE3B79Du);
  EXPECT_EQ(comeSullaPelle(0xFFFFFFFF, 1), 0xFFE3B79Du) << "white at full strength is the skin too";
  // Half toward blue: red and green halved, blue kept.
  EXPECT_EQ(comeSullaPelle(0xFF0000FF, 0.5), 0xFF725C9Du);
}

TEST(TavolaCorpo, SightLinesSkipAnEyeBehindTheBodyOrOnItsTipAndAreComputedOncePerMesh) {
  const MagliaGlbPtr corpo = corpoDelBundle();
  ASSERT_TRUE(corpo);
  SguardiInCache cache;
  const std::vector<SguardoSulBraccio>& sguardi = cache.per(*corpo);
  ASSERT_EQ(sguardi.size(), 2u);
  cache.per(*corpo);
  EXPECT_EQ(cache.calcolati(), 1);
  const auto disegni = [&](const CameraMaglia& camera, const std::vector<SguardoSulBraccio>& s) {
    RecordingCanvas canvas;
    disegnaChiGuarda(canvas, {400, 300}, *corpo, camera, kColore, s);
    int linee = 0, occhi = 0;
    for (const CanvasOp& op : canvas.commands()) {
      linee += op.kind == CanvasOp::Kind::drawLine;
      occhi += op.kind == CanvasOp::Kind::drawOval;
    }
    EXPECT_EQ(linee, 3 * occhi);
    return occhi;
  };
  EXPECT_EQ(disegni({0.25, -0.08, 1}, sguardi), 2);
  // Turned a radian either way, the far arm's eye lies behind the body; seen square from
  // the side the near one looks straight at the camera and its line is too short to draw.
  EXPECT_EQ(disegni({1.0, 0, 1}, sguardi), 1);
  EXPECT_EQ(disegni({-1.0, 0, 1}, sguardi), 1);
  EXPECT_EQ(disegni({std::numbers::pi / 2, 0, 1}, sguardi), 0);
  // An eye on its tip draws nothing.
  std::vector<SguardoSulBraccio> fermo = sguardi;
  for (SguardoSulBraccio& s : fermo) s.punta = s.occhio;
  EXPECT_EQ(disegni({0.25, -0.08, 1}, fermo), 0);
}

TEST(TavolaCorpo, TheForearmSkinOfTheBuiltInBodyWrapsABraceletOfFinitePoints) {
  const MagliaGlbPtr corpo = corpoDelBundle();
  ASSERT_TRUE(corpo);
  const std::optional<PelleDellArto> pelle = _pelleDellAvambraccio(*corpo);
  ASSERT_TRUE(pelle);
  EXPECT_GT(pelle->lunghezzaDelGiro(), 0.05);
  for (const double k : {0.0, 0.6, 1.0}) {
    const std::vector<TrattoSulCorpo> tratti = braccialeSulBraccio(*pelle, k);
    ASSERT_EQ(tratti.size(), 5u);
    for (const TrattoSulCorpo& t : tratti) {
      for (const double c : t.punti) ASSERT_TRUE(std::isfinite(c)) << k;
      for (const std::int32_t v : t.vertici) ASSERT_LT(std::size_t(v), corpo->vertexCount());
    }
  }
  // Without a skeleton: no forearm, no skin.
  const MagliaGlbPtr nudo = MagliaGlb::crea(*corpo->positions, {}, {}, *corpo->indices);
  EXPECT_FALSE(_pelleDellAvambraccio(*nudo));
}

struct PosaCorpoAreaTest : ::testing::Test {
  std::unique_ptr<PosaCorpoArea> area(lezione::PosaCorpo bersaglio, bool risolta = false,
                                      std::shared_ptr<PosaCorpoStato> stato = nullptr) {
    PosaCorpoArea::Ingressi in;
    in.bersaglio = std::move(bersaglio);
    in.colore = kColore;
    in.onEsito = [this](bool giusto) { esiti.push_back(giusto); };
    in.risolta = risolta;
    in.spiegazione = new QLabel(QStringLiteral("perché"));
    in.chiave = QStringLiteral("libro:posa.0");
    in.stato = std::move(stato);
    auto a = std::make_unique<PosaCorpoArea>(std::move(in));
    a->resize(480, 520);
    a->show();
    QTest::qWait(20);
    return a;
  }
  std::vector<bool> esiti;
  const std::shared_ptr<const S> t = S::current();
};

TEST_F(PosaCorpoAreaTest, ATapIsJudgedByItsZoneLightingTheRightOneAndGreyingTheWrongOne) {
  const auto a = area({{ZonaCorpo::braccioEsterno}, std::nullopt});
  QWidget* tela = a->figura();
  ASSERT_GT(tela->width(), 0);
  EXPECT_NEAR(tela->width() * 3.0 / 4.0, tela->height(), 1.5) << "a 4:3 canvas";
  const auto esterno = sullaTela(tela, VistaCorpo::dietro, ZonaCorpo::braccioEsterno);
  const auto interno = sullaTela(tela, VistaCorpo::davanti, ZonaCorpo::braccioInterno);
  ASSERT_TRUE(esterno && interno);
  QTest::mouseClick(tela, Qt::LeftButton, {}, *esterno);
  EXPECT_EQ(esiti, (std::vector<bool>{true}));
  EXPECT_EQ(a->zonaAccesa().value(), std::pair(VistaCorpo::dietro, ZonaCorpo::braccioEsterno));
  EXPECT_EQ(a->risultato()->text(), t->t(QStringLiteral("scuola_libro.posa_aiuto_tocco")));
  QTest::mouseClick(tela, Qt::LeftButton, {}, *interno);
  EXPECT_EQ(esiti, (std::vector<bool>{true, false}));
  EXPECT_EQ(a->sbagliata().value(), std::pair(VistaCorpo::davanti, ZonaCorpo::braccioInterno));
  EXPECT_EQ(a->zonaAccesa().value(), std::pair(VistaCorpo::dietro, ZonaCorpo::braccioEsterno)) << "still lit";
  EXPECT_EQ(a->risultato()->text(),
            t->t(QStringLiteral("scuola_libro.posa_zona_sbagliata"),
                 {{QStringLiteral("zona"), t->t(QStringLiteral("scuola_libro.corpo_braccioInterno"))}}));
  EXPECT_EQ(a->risultato()->objectName(), QStringLiteral("libro:posa.sbagliata"));
  // Beside the figure: outside, the wrong mark cleared, no callback, the help again.
  QTest::mouseClick(tela, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(esiti.size(), 2u);
  EXPECT_EQ(a->esito().value()->first, EsitoPosa::fuori);
  EXPECT_FALSE(a->sbagliata().value());
  EXPECT_EQ(a->risultato()->objectName(), QStringLiteral("libro:posa.aiuto"));
}

TEST_F(PosaCorpoAreaTest, ADirectionIsGivenByADragThatStaysOnTheFigureWhereItBegan) {
  const auto a = area({{ZonaCorpo::braccioEsterno}, VersoPosa::lungo});
  QWidget* tela = a->figura();
  const auto esterno = sullaTela(tela, VistaCorpo::davanti, ZonaCorpo::braccioEsterno);
  ASSERT_TRUE(esterno);
  QTest::mouseClick(tela, Qt::LeftButton, {}, *esterno);
  EXPECT_EQ(a->esito().value()->first, EsitoPosa::mancaVerso);
  EXPECT_TRUE(esiti.empty());
  EXPECT_FALSE(a->pezzo().value()->direzione) << "a disc";
  EXPECT_EQ(a->risultato()->text(), t->t(QStringLiteral("scuola_libro.posa_manca_verso")));
  // Along the upper arm, 40 px down it.
  const QPointF asse = artoBraccio().asse() / std::hypot(artoBraccio().asse().x(), artoBraccio().asse().y());
  const auto trascina = [&](QPoint da, QPointF verso) {
    QTest::mousePress(tela, Qt::LeftButton, {}, da);
    QTest::mouseMove(tela, da + (verso * 20).toPoint());
    QTest::mouseMove(tela, da + (verso * 40).toPoint());
    QTest::mouseRelease(tela, Qt::LeftButton, {}, da + (verso * 40).toPoint());
  };
  trascina(*esterno, asse);
  EXPECT_EQ(a->esito().value()->first, EsitoPosa::giusto);
  EXPECT_EQ(esiti, (std::vector<bool>{true}));
  trascina(*esterno, QPointF(-asse.y(), asse.x()));
  EXPECT_EQ(a->esito().value()->first, EsitoPosa::versoSbagliato);
  EXPECT_EQ(esiti, (std::vector<bool>{true, false}));
  EXPECT_EQ(a->risultato()->text(), t->t(QStringLiteral("scuola_libro.posa_verso_lungo")));
  // Ending over the back figure's half: measured on the front figure.
  QTest::mousePress(tela, Qt::LeftButton, {}, *esterno);
  QTest::mouseMove(tela, QPoint(tela->width() - 5, esterno->y()));
  QTest::mouseRelease(tela, Qt::LeftButton, {}, QPoint(tela->width() - 5, esterno->y()));
  ASSERT_TRUE(a->pezzo().value() && a->pezzo().value()->direzione);
  EXPECT_EQ(a->pezzo().value()->vista, VistaCorpo::davanti);
  EXPECT_GT(a->pezzo().value()->direzione->x(), 0.5);
}

TEST_F(PosaCorpoAreaTest, AFingerDragsPastEighteenPixelsAMousePastOneAndALockedAreaTakesNothing) {
  struct Caso {
    QPointF da, a;
    bool mouse, trascina;
  };
  for (const Caso& c : {Caso{{0, 0}, {18, 0}, false, false}, Caso{{0, 0}, {18.1, 0}, false, true},
                        Caso{{5, 5}, {6, 5}, true, false}, Caso{{5, 5}, {6.1, 5}, true, true}})
    EXPECT_EQ(_trascinaDaDito(c.da, c.a, c.mouse), c.trascina) << c.a.x() << " " << c.mouse;

  const auto a = area({{ZonaCorpo::braccioEsterno}, VersoPosa::lungo});
  QWidget* tela = a->figura();
  const auto esterno = sullaTela(tela, VistaCorpo::davanti, ZonaCorpo::braccioEsterno);
  ASSERT_TRUE(esterno);
  QPointingDevice* dito = QTest::createTouchDevice();
  const QPointF asse = artoBraccio().asse() / std::hypot(artoBraccio().asse().x(), artoBraccio().asse().y());
  // 17 px along the arm: still a tap, which asks for a direction.
  const QPoint corto = *esterno + (asse * 17).toPoint();
  QTest::touchEvent(tela, dito).press(0, *esterno);
  QTest::touchEvent(tela, dito).move(0, corto);
  QTest::touchEvent(tela, dito).release(0, corto);
  EXPECT_EQ(a->esito().value()->first, EsitoPosa::mancaVerso);
  const QPoint lungo = *esterno + (asse * 40).toPoint();
  QTest::touchEvent(tela, dito).press(0, *esterno);
  QTest::touchEvent(tela, dito).move(0, lungo);
  QTest::touchEvent(tela, dito).release(0, lungo);
  EXPECT_EQ(a->esito().value()->first, EsitoPosa::giusto);

  const auto chiusa = area({{ZonaCorpo::braccioEsterno}, std::nullopt}, true);
  const auto sopra = sullaTela(chiusa->figura(), VistaCorpo::davanti, ZonaCorpo::braccioEsterno);
  esiti.clear();
  QTest::mouseClick(chiusa->figura(), Qt::LeftButton, {}, *sopra);
  EXPECT_TRUE(esiti.empty());
  EXPECT_FALSE(chiusa->esito().value());
  EXPECT_FALSE(chiusa->risultato()) << "the explanation shows instead";
  EXPECT_EQ(FiguraDaDito(new QWidget).sizeHint(), QSize(0, 160));
}

TEST_F(PosaCorpoAreaTest, AnAreaMadeAgainLockedOnTheSameStateKeepsItsLitZoneAndPiece) {
  const auto stato = std::make_shared<PosaCorpoStato>();
  auto aperta = area({{ZonaCorpo::braccioEsterno}, std::nullopt}, false, stato);
  const auto esterno = sullaTela(aperta->figura(), VistaCorpo::davanti, ZonaCorpo::braccioEsterno);
  ASSERT_TRUE(esterno);
  QTest::mouseClick(aperta->figura(), Qt::LeftButton, {}, *esterno);
  ASSERT_EQ(esiti, (std::vector<bool>{true}));
  // The host makes the answered question's area again, locked, then lets the old one go.
  const auto chiusa = area({{ZonaCorpo::braccioEsterno}, std::nullopt}, true, stato);
  aperta.reset();
  EXPECT_EQ(chiusa->zonaAccesa().value(), std::pair(VistaCorpo::davanti, ZonaCorpo::braccioEsterno));
  ASSERT_TRUE(chiusa->pezzo().value());
  EXPECT_EQ(chiusa->pezzo().value()->vista, VistaCorpo::davanti);
  EXPECT_FALSE(chiusa->risultato()) << "the explanation shows instead";
  const auto interno = sullaTela(chiusa->figura(), VistaCorpo::davanti, ZonaCorpo::braccioInterno);
  ASSERT_TRUE(interno);
  QTest::mouseClick(chiusa->figura(), Qt::LeftButton, {}, *interno);
  EXPECT_EQ(esiti.size(), 1u) << "a locked area takes no input";
  EXPECT_FALSE(chiusa->sbagliata().value());
  // Without a state handed over, an area starts empty.
  EXPECT_FALSE(area({{ZonaCorpo::braccioEsterno}, std::nullopt}, true)->zonaAccesa().value());
}

TEST(TavolaCorpo, ABodyPlateInALayoutKeepsItsBodyAreaInProportion) {
  // A layout asks the plate for its height at a width: the body's 4:3 (or the stencil's
  // 16:9) area counts, not only the caption under it.
  TavolaCorpo mappa(ModoCorpo::mappa, kColore);
  EXPECT_GE(mappa.heightForWidth(482), 360);
  TavolaStencilAvvolto stencil(kColore);
  EXPECT_GE(stencil.heightForWidth(480), 270);
  QWidget pagina;
  auto* colonna = new QVBoxLayout(&pagina);
  auto* tavola = new TavolaCorpo(ModoCorpo::mappa, kColore, nullptr, &pagina);
  colonna->addWidget(tavola);
  colonna->addStretch(1);
  pagina.resize(482, 900);
  pagina.show();
  QCoreApplication::processEvents();
  QWidget* figura = tavola->findChild<QWidget*>(QStringLiteral("libro:tavola.corpo.tocco"));
  ASSERT_TRUE(figura);
  EXPECT_GE(figura->height(), 300) << "the flat figure shows at its size";
}

TEST(SottoFigura, TheAreaKeepsTheHeightOfItsLargestMessageAndNeverLessThanNinetySix) {
  const auto alto = [](int h) {
    auto* w = new QWidget;
    w->setFixedHeight(h);
    return w;
  };
  const auto altezza = [](SottoFigura& area) {
    area.resize(300, 400);
    return area.sizeHint().height();
  };
  // The message shown is small, one that may come is 140 high: the room is 140.
  QWidget* piccolo = alto(20);
  SottoFigura grande(piccolo, {alto(140), alto(60)});
  EXPECT_GE(altezza(grande), 140);
  EXPECT_EQ(grande.mostrato(), piccolo);
  EXPECT_TRUE(piccolo->isVisibleTo(&grande));
  SottoFigura basso(alto(20), {alto(30)});
  EXPECT_EQ(altezza(basso), 96);
  EXPECT_EQ(grande.minimumSizeHint().height(), 96) << "a short room scrolls";
  // A wrapped text of the reserve is measured at the area's width.
  auto* lungo = new QLabel(QString(QStringLiteral("parola ")).repeated(80));
  lungo->setWordWrap(true);
  SottoFigura testo(alto(20), {lungo});
  testo.resize(200, 400);
  const int stretto = testo.sizeHint().height();
  testo.resize(600, 400);
  EXPECT_GT(stretto, testo.sizeHint().height());
  EXPECT_GT(stretto, 96);

  FiguraDaDito figura(new QWidget);
  EXPECT_EQ(figura.minimumSizeHint(), QSize(0, 160));
  figura.setAltezza(160);
  EXPECT_EQ(figura.layoutChiesti(), 0) << "the same height asks for nothing";
  figura.setAltezza(200);
  EXPECT_EQ(figura.layoutChiesti(), 1);
  EXPECT_EQ(figura.sizeHint(), QSize(0, 200));
}

TEST(StencilAvvoltoPainter, TheBandGoesFaintWhereItPassesBehindTheArmAndItsSeamsFadeThere) {
  const auto avvolgi = std::make_shared<ValueNotifier<double>>(0.0);
  const StencilAvvoltoPainter painter(avvolgi, kColore);
  const auto conta = [&](double k) {
    avvolgi->setValue(k);
    RecordingCanvas canvas;
    painter.paint(canvas, {320, 180});
    std::map<std::uint32_t, int> linee;
    for (const CanvasOp& op : canvas.commands())
      if (op.kind == CanvasOp::Kind::drawLine) ++linee[op.paint.color];
    return linee;
  };
  const std::uint32_t davanti = valore(0.9), dietro = argbWithAlpha(valore(0.9), 0.18);
  const auto piatto = conta(0);
  EXPECT_EQ(piatto.at(davanti), 3 * 160);
  EXPECT_FALSE(piatto.contains(dietro));
  EXPECT_EQ(piatto.at(kColore), 2) << "opaque seams";
  // Wrapped: the middle half of each line lies in front, the outer quarters behind.
  const auto avvolto = conta(1);
  EXPECT_EQ(avvolto.at(davanti), 3 * 80);
  EXPECT_EQ(avvolto.at(dietro), 3 * 80);
  EXPECT_EQ(avvolto.at(argbWithAlpha(kColore, 0.35)), 2);
  EXPECT_TRUE(painter.shouldRepaint(StencilAvvoltoPainter(avvolgi, 0xFF000000)));
  EXPECT_FALSE(painter.shouldRepaint(StencilAvvoltoPainter(avvolgi, kColore)));
}

TEST_F(TavolaCorpoTest, TheWrappedStencilPlateFollowsItsSliderOnTheBodysForearm) {
  TavolaStencilAvvolto tavola(kColore, &timers);
  EXPECT_DOUBLE_EQ(tavola.avvolgi().value(), 0.6);
  EXPECT_EQ(tavola.corpo3d()->vista().camera(), (CameraMaglia{-0.35, -0.1, 1}));
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.stencil"));
  ASSERT_TRUE(attendi(*tavola.corpo3d()));
  ASSERT_TRUE(tavola.corpo3d()->primoPiano());
  EXPECT_DOUBLE_EQ(tavola.corpo3d()->primoPiano()->ampiezza, 0.32);
  const auto tratti = [&] { return tavola.corpo3d()->painter().dati().tratti; };
  ASSERT_TRUE(tratti());
  ASSERT_EQ(tratti()->size(), 5u);
  const std::vector<double> prima = (*tratti())[0].punti;
  tavola.cursore()->setValue(tavola.cursore()->maximum());
  EXPECT_DOUBLE_EQ(tavola.avvolgi().value(), 1);
  EXPECT_NE((*tratti())[0].punti, prima) << "the band follows the amount";
}

}  // namespace
}  // namespace orv::ui
