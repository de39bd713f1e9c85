#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_3d.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPromise>
#include <QStackedLayout>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include <qcoro/qcorofuture.h>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/corpo_del_bundle.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/timer_service.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

// Six vertices along y = 0 at x = 0, 10, 20, 30 (0..3), 4 off to the side and 5 on no
// visible triangle; two visible triangles, at mean depths 1 and 7 / 3 (farthest first).
ProiezioneMaglia vista() {
  ProiezioneMaglia p;
  p.punti = {0, 0, 10, 0, 20, 0, 30, 0, 0, 50, 40, 0};
  p.profondita = {1, 1, 3, 3, 1, 3};
  p.triangoli = {0, 1, 4, 2, 3, 4};
  p.scala = 1;
  p.lato = 0;
  return p;
}

// Where a strip's corners lie along x (the threads here run along y = 0).
std::pair<double, double> lungoX(const _Striscia& s) {
  double a = s.punti[0].x(), b = a;
  for (const QPointF& p : s.punti) {
    a = std::min(a, p.x());
    b = std::max(b, p.x());
  }
  return {a, b};
}

TEST(StrisceDeiFili, ADashedLineTenWidthsLongDrawsFourWidthsAGapOfTwoAndAHalfAndThreeAndAHalf) {
  const ProiezioneMaglia p = vista();
  _Filo filo = _Filo::dallaPelle(p, LineaSulCorpo{{0, 1, 2}, false, true}, 0xFF112233, 2);
  ASSERT_EQ(filo.punti.size(), 3u);
  // 20 px long with w = 2: dashes 0..8 and 13..20, across the middle point at 10.
  const std::vector<_Striscia> strisce = _strisceDeiFili(p, {filo});
  std::vector<std::pair<double, double>> pezzi;
  for (const _Striscia& s : strisce) pezzi.push_back(lungoX(s));
  const std::vector<std::pair<double, double>> attesi = {{0, 8}, {0, 8}, {13, 20}, {13, 20}};
  ASSERT_EQ(pezzi.size(), attesi.size());
  for (std::size_t i = 0; i < pezzi.size(); ++i) {
    EXPECT_NEAR(pezzi[i].first, attesi[i].first, 1e-9) << i;
    EXPECT_NEAR(pezzi[i].second, attesi[i].second, 1e-9) << i;
  }
  for (const _Striscia& s : strisce) {
    EXPECT_EQ(s.colore, 0xFF112233u);
    const auto [basso, alto] = std::minmax({s.punti[0].y(), s.punti[1].y(), s.punti[2].y()});
    EXPECT_NEAR(alto - basso, 2, 1e-9) << "one width across";
  }
  // A whole line is two triangles per piece between its points.
  filo.tratteggiato = false;
  EXPECT_EQ(_strisceDeiFili(p, {filo}).size(), 4u);
}

TEST(StrisceDeiFili, ALessonLineVanishesWhereTheSkinTurnsAwayAStrokeDoesNot) {
  const ProiezioneMaglia p = vista();
  // Vertex 5 lies on no visible triangle: the piece 3–5 of a lesson line is not drawn.
  const _Filo linea = _Filo::dallaPelle(p, LineaSulCorpo{{2, 3, 5}, false, false}, 0xFF000000, 2);
  EXPECT_EQ(_strisceDeiFili(p, {linea}).size(), 2u);
  _Filo tratto = linea;
  tratto.daTratto = true;
  EXPECT_EQ(_strisceDeiFili(p, {tratto}).size(), 4u);
  EXPECT_TRUE(_strisceDeiFili(p, {}).empty());
}

TEST(StrisceDeiFili, StripsFollowTheTrianglesBehindThemAndAnArrowEndsTheLastPiece) {
  ProiezioneMaglia p = vista();
  p.scala = 10;
  p.lato = 2.5;  // tolerance 0.2
  // The far piece (depths 1 and 1) comes after triangle 0 (depth 1 < 1.2); the near one
  // (depths 3) after triangle 1 too.
  const _Filo vicino = _Filo::dallaPelle(p, LineaSulCorpo{{2, 3}, false, false}, 0xFF0000FF, 2);
  const _Filo lontano = _Filo::dallaPelle(p, LineaSulCorpo{{0, 1}, true, false}, 0xFFFF0000, 2);
  // Threads given near first: the strips come out ordered by the triangle they follow.
  const std::vector<_Striscia> strisce = _strisceDeiFili(p, {vicino, lontano});
  ASSERT_EQ(strisce.size(), 5u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(strisce[i].dopo, 0) << i;
    EXPECT_EQ(strisce[i].colore, 0xFFFF0000u);
  }
  // The arrowhead: tip 2.5 widths past the end, corners a width back and 2.2 widths out.
  const _Striscia& freccia = strisce[2];
  EXPECT_EQ(freccia.vertici, (std::array<int, 3>{1, 1, 1}));
  EXPECT_NEAR(freccia.punti[0].x(), 15, 1e-9);
  EXPECT_NEAR(freccia.punti[1].x(), 8, 1e-9);
  EXPECT_NEAR(std::abs(freccia.punti[1].y()), 4.4, 1e-9);
  EXPECT_EQ(strisce[3].dopo, 1);
  EXPECT_EQ(strisce[4].dopo, 1);
  // Without the tolerance the far piece's key depth 1 finds no triangle below it.
  p.lato = 0;
  EXPECT_EQ(_strisceDeiFili(p, {lontano}).front().dopo, -1);
}

// Weights clamped, the tinted table on the arm and the plain one off it, white blended
// toward the tint and darkened by the light; no zone or a weight of 0 is the light's grey.
TEST(CorpoScuola3DPainter, AVertexTakesItsZonesTintOnTheArmAndPlainLitSkinWithoutAZone) {
  TinteZone tinte{}, semplici{};
  tinte[std::size_t(ZonaCorpo::testa)] = {0xFF0000FF, 0.5};
  tinte[std::size_t(ZonaCorpo::collo)] = {0xFFFF0000, 1.7};
  semplici[std::size_t(ZonaCorpo::collo)] = {0xFF00FF00, 0};
  const std::vector<std::int8_t> zone = {std::int8_t(ZonaCorpo::testa), -1, std::int8_t(ZonaCorpo::collo)};
  const std::vector<std::uint8_t> braccio = {1, 1, 0};
  struct Caso {
    int vertice;
    const std::vector<std::uint8_t>* maschera;
    double luce;
    std::uint32_t colore;
  };
  const Caso casi[] = {
      {0, nullptr, 0.8, 0xFF6666CC}, {0, &braccio, 0.8, 0xFF6666CC}, {1, nullptr, 0.8, 0xFFCCCCCC},
      {3, nullptr, 0.8, 0xFFCCCCCC}, {2, nullptr, 0.5, 0xFF800000},  {2, &braccio, 0.5, 0xFF808080},
      {0, nullptr, 1.6, 0xFF8080FF},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(tintaDi(c.vertice, zone, c.maschera, tinte, semplici, c.luce), c.colore)
        << c.vertice << " " << c.luce;
}

TEST(CorpoScuola3DPainter, OneTriangleListHoldsTheBodyAndTheThreadsInTheirColours) {
  // Two quads facing the camera: the far one holds the line and the stroke.
  const MagliaGlbPtr maglia = magliaDiQuadri({{-1, -1, 1, 1, 0, 0, 0, 1, 1}, {0.2, -0.2, 0.6, 0.2, 0.5}});
  const CameraMaglia camera{0, 0, 1};
  const QSizeF misura(200, 200);
  const ProiezioneMaglia p = proiettaMaglia(camera, misura, *maglia);
  ASSERT_EQ(p.triangoli.size(), 12u);
  const std::vector<std::int8_t> zone(8, std::int8_t(ZonaCorpo::pancia));
  TinteZone tinte{}, semplici{};
  tinte[std::size_t(ZonaCorpo::pancia)] = {0xFF2060A0, 0.5};
  const PuntoAVideo proietta = [&](double x, double y,
                                   double z) -> std::optional<std::pair<QPointF, double>> {
    if (x > 5) return std::nullopt;
    return puntoAVideo(*maglia, misura, camera, x, y, z);
  };
  TrattoSulCorpo tratto;
  tratto.punti = {-0.9, -0.9, 0.01, 0.9, -0.9, 0.01};
  tratto.vertici = {0, 1};
  tratto.larghezza = 0.02;
  TrattoSulCorpo cucitura = tratto;
  cucitura.cucitura = true;
  TrattoSulCorpo fuori = tratto;
  fuori.punti[3] = 9;
  const std::vector<LineaSulCorpo> linee = {{{0, 1, 2}, false, false}};
  const std::optional<CanvasVertices> v =
      verticiConZone(0x80123456, linee, *maglia, QSize(64, 32), p, proietta, 2, nullptr, tinte, semplici,
                     {tratto, cucitura, fuori}, zone);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->indices.empty()) << "separate triangles";
  EXPECT_EQ(v->positions.size(), v->colors.size());
  EXPECT_EQ(v->positions.size(), v->texCoords.size());
  // The line's two pieces and each drawn stroke's piece: two strips each.
  EXPECT_EQ(v->positions.size(), 12u + 3 * (4 + 2 + 2));
  const std::vector<float> luce = luceDeiVertici(p, *maglia->gemelli());
  int corpo = 0, linea = 0, viola = 0, seam = 0;
  std::size_t i = 0;
  for (std::size_t t = 0; t < v->positions.size() / 3; ++t) {
    const std::uint32_t c = v->colors[3 * t];
    if (c == 0xFF123456u) {
      ++linea;
    } else if (c == TrattoSulCorpo::kViola) {
      ++viola;
    } else {
      ++corpo;
      for (int k = 0; k < 3; ++k, ++i) {
        const auto vertice = std::size_t(p.triangoli[i]);
        EXPECT_EQ(v->colors[3 * t + k], tintaDi(int(vertice), zone, nullptr, tinte, semplici, luce[vertice]));
        EXPECT_EQ(v->texCoords[3 * t + k],
                  QPointF((*maglia->uvs)[2 * vertice] * 64.0, (*maglia->uvs)[2 * vertice + 1] * 32.0));
      }
    }
  }
  seam = linea - 4;
  EXPECT_EQ(corpo, 4);
  EXPECT_EQ(seam, 2) << "the seam stroke in the lesson colour";
  EXPECT_EQ(viola, 2);
  // The far quad's two triangles, then every strip, then the near quad's triangles, which
  // cover them.
  EXPECT_EQ(v->colors[3 * 2], 0xFF123456u);
  EXPECT_EQ(v->colors[3 * 6], TrattoSulCorpo::kViola);
  EXPECT_EQ(v->colors[3 * 10], v->colors[0]);

  const MagliaGlbPtr senzaUv = magliaDiQuadri({{-1, -1, 1, 1, 0}}, false);
  EXPECT_FALSE(verticiConZone(0xFF000000, {}, *senzaUv, QSize(8, 8), proiettaMaglia(camera, misura, *senzaUv),
                              proietta, 2, nullptr, tinte, semplici, {}, zone));
  ProiezioneMaglia vuota = p;
  vuota.triangoli.resize(2);
  EXPECT_FALSE(verticiConZone(0xFF000000, {}, *maglia, QSize(8, 8), vuota, proietta, 2, nullptr, tinte,
                              semplici, {}, zone));
}

TEST(CorpoScuola3DPainter, FreePointsProjectLikeTheMeshAndACloseUpFillsNinetyPerCent) {
  const MagliaGlbPtr maglia = magliaDiQuadri({{-1, -1, 1, 1, 0.3}, {0.2, -0.5, 0.6, 0.9, -0.4}});
  const CameraMaglia camera{0.4, -0.3, 1.3};
  const QSizeF misura(300, 200);
  const ProiezioneMaglia p = proiettaMaglia(camera, misura, *maglia);
  for (std::size_t i = 0; i < maglia->vertexCount(); ++i) {
    const auto& pos = *maglia->positions;
    const auto v = puntoAVideo(*maglia, misura, camera, pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->first.x(), p.punti[2 * i], 1e-3) << i;
    EXPECT_NEAR(v->first.y(), p.punti[2 * i + 1], 1e-3) << i;
    EXPECT_NEAR(v->second, p.profondita[i], 1e-3) << i;
  }
  const MagliaGlbPtr punto = MagliaGlb::crea({1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {}, {0, 1, 2});
  EXPECT_FALSE(puntoAVideo(*punto, misura, camera, 1, 1, 1)) << "a box of no size";
  // A stroke projects point by point; one point off the view's reach drops it.
  const PuntoAVideo proietta = [&](double x, double y, double z) {
    return puntoAVideo(*maglia, misura, camera, x, y, z);
  };
  TrattoSulCorpo tratto{{0, 0, 0, 0.5, 0.5, 0}, {3, 2}, 0.01, false};
  const std::optional<_Filo> filo = _Filo::libero(tratto, proietta, 0xFF000000, p.scala);
  ASSERT_TRUE(filo);
  EXPECT_TRUE(filo->daTratto);
  EXPECT_NEAR(filo->larghezza, 0.01 * p.scala, 1e-12);
  EXPECT_EQ(filo->vertici, (std::vector<int>{3, 2}));
  EXPECT_FALSE(_Filo::libero(
      tratto, [](double, double, double) { return std::nullopt; }, 0, 1));

  const QPointF centro(150, 100);
  const auto senza = daVicino(*maglia, misura, camera, p, std::nullopt);
  EXPECT_EQ(senza, (std::pair<double, QPointF>{1, centro}));
  EXPECT_EQ(daVicino(*maglia, misura, camera, p, PrimoPiano{{0.2, 0, 0}, 0}), senza);
  // A span of 200 × 0.9 / 2 view pixels fills 90 % of the shortest side at zoom 2, about the point.
  const double ampiezza = 0.9 * 200 / 2 / p.scala;
  const auto [zoom, f] = daVicino(*maglia, misura, camera, p, PrimoPiano{{0.2, 0.1, 0}, ampiezza});
  EXPECT_NEAR(zoom, 2, 1e-9);
  EXPECT_EQ(f, *proiettaPunto(camera, misura, *maglia, 0.2, 0.1, 0));
  EXPECT_EQ(daVicino(*maglia, misura, camera, p, PrimoPiano{{0.2, 0.1, 0}, ampiezza * 3}).first, 1)
      << "never zooming out";
}

// The lesson view on the built-in body, loaded from the source tree's assets.
struct CorpoScuola3DTest : ConIlCorpoDelBundle {
  CorpoScuola3D::Ingressi ingressi() {
    CorpoScuola3D::Ingressi in;
    in.zonaScelta = scelta;
    in.colore = 0xFF2563EB;
    in.alternativa = new QLabel(QStringLiteral("piatto"));
    in.camera = {0.25, -0.08, 1.0};
    return in;
  }
  // The middle of the nearest visible triangle whose corners share a zone.
  static QPointF sopraUnaZona(const ProiezioneMaglia& p, const std::vector<std::int8_t>& zone) {
    for (std::size_t t = p.triangoli.size() / 3; t-- > 0;) {
      const auto a = std::size_t(p.triangoli[3 * t]), b = std::size_t(p.triangoli[3 * t + 1]),
                 c = std::size_t(p.triangoli[3 * t + 2]);
      if (zone[a] < 0 || zone[a] != zone[b] || zone[a] != zone[c]) continue;
      return QPointF(p.punti[2 * a] + p.punti[2 * b] + p.punti[2 * c],
                     p.punti[2 * a + 1] + p.punti[2 * b + 1] + p.punti[2 * c + 1]) /
             3;
    }
    return {};
  }
  ManualTimerService timers;
  std::shared_ptr<OsservaZona> scelta = std::make_shared<OsservaZona>();
};

TEST_F(CorpoScuola3DTest, TheFlatFigureShowsAndTakesNoGestureUntilTheBodyIsReady) {
  CorpoScuola3D corpo(ingressi(), &timers);
  corpo.resize(400, 300);
  auto* pila = static_cast<QStackedLayout*>(corpo.layout());
  EXPECT_EQ(pila->currentWidget(), corpo.alternativa());
  corpo._inizioScala({100, 100});
  corpo._aggiornaScala(2, {100, 100}, 2);
  corpo._aggiornaScala(1, {300, 100}, 1);
  corpo._tocca({200, 150});
  EXPECT_EQ(corpo.vista().camera(), (CameraMaglia{0.25, -0.08, 1.0}));
  EXPECT_FALSE(scelta->value());
  ASSERT_TRUE(attendi(corpo) && corpo.zone());
  EXPECT_EQ(pila->currentWidget(), corpo.corpo());
  EXPECT_EQ(corpo.zone()->size(), corpo.vista().maglia()->vertexCount());
  EXPECT_FALSE(corpo.maschera()) << "no arm mask without its function";
  EXPECT_TRUE(corpo.linee().empty());
}

TEST_F(CorpoScuola3DTest, DragsTurnPinchesStopAtTheirLimitsAndATapSelectsTheZoneFromItsSide) {
  CorpoScuola3D::Ingressi in = ingressi();
  in.linee = [](const MagliaGlb& m, const std::vector<std::int8_t>&) { return lineeDelFlusso(m); };
  CorpoScuola3D corpo(std::move(in), &timers);
  corpo.resize(400, 300);
  corpo.show();
  ASSERT_TRUE(attendi(corpo) && corpo.zone());
  for (int i = 0; i < 50 && corpo.vista().riquadro() != QSizeF(corpo.corpo()->size()); ++i) QTest::qWait(10);
  const QSizeF misura = corpo.vista().riquadro();
  ASSERT_EQ(misura, QSizeF(400, 300));
  // One paint draws one triangle list: the body's and the flow lines' strips.
  RecordingCanvas registro;
  corpo.painter().paint(registro, misura);
  int liste = 0;
  for (const CanvasOp& op : registro.commands()) {
    if (op.kind != CanvasOp::Kind::drawVertices) continue;
    ++liste;
    EXPECT_GT(op.vertices->positions.size(), corpo.vista().piano()->proiezione()->triangoli.size());
  }
  EXPECT_EQ(liste, 1);
  EXPECT_FALSE(corpo.linee().empty());

  corpo._inizioScala({100, 100});
  corpo._aggiornaScala(2, {100, 100}, 0.5);
  EXPECT_DOUBLE_EQ(corpo.vista().camera().zoom, 0.8);
  corpo._aggiornaScala(2, {100, 100}, 5);
  EXPECT_DOUBLE_EQ(corpo.vista().camera().zoom, 3.0);
  corpo._aggiornaScala(2, {100, 100}, 1.5);
  EXPECT_DOUBLE_EQ(corpo.vista().camera().zoom, 1.5);
  corpo.vista().impostaCamera({0.25, -0.08, 1.0});
  // A drag across the whole shortest side turns half a turn; upward drags tilt at half rate.
  corpo._inizioScala({100, 100});
  corpo._aggiornaScala(1, {400, 160}, 1);
  EXPECT_NEAR(corpo.vista().camera().yaw, 0.25 - std::numbers::pi, 1e-9);
  EXPECT_NEAR(corpo.vista().camera().pitch, -0.08 - 60 * std::numbers::pi / 300 * 0.5, 1e-9);

  // A tap on the body from the front, then from behind; a tap beside it keeps the choice.
  for (const double yaw : {0.25, std::numbers::pi}) {
    corpo.vista().impostaCamera({yaw, -0.08, 1.0});
    const ProiezioneMaglia& p = *corpo.vista().piano()->proiezione();
    const QPointF dove = sopraUnaZona(p, *corpo.zone());
    corpo._tocca(dove);
    ASSERT_TRUE(scelta->value());
    EXPECT_EQ(scelta->value()->first, yaw < 1 ? VistaCorpo::davanti : VistaCorpo::dietro);
    EXPECT_EQ(scelta->value()->second, zonaSottoIlDito(p, *corpo.zone(), dove));
  }
  const ZonaDellaVista prima = scelta->value();
  corpo._tocca({2, 2});
  EXPECT_EQ(scelta->value(), prima);

  // With the mouse: a drag turns, a click taps.
  corpo.vista().impostaCamera({0.25, -0.08, 1.0});
  scelta->setValue(std::nullopt);
  QTest::mousePress(corpo.corpo(), Qt::LeftButton, {}, QPoint(100, 150));
  QTest::mouseMove(corpo.corpo(), QPoint(200, 150));
  QTest::mouseRelease(corpo.corpo(), Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_NEAR(corpo.vista().camera().yaw, 0.25 - 100 * std::numbers::pi / 300, 1e-9);
  EXPECT_FALSE(scelta->value());
  corpo.vista().impostaCamera({0.25, -0.08, 1.0});
  const QPointF dove = sopraUnaZona(*corpo.vista().piano()->proiezione(), *corpo.zone());
  QTest::mouseClick(corpo.corpo(), Qt::LeftButton, {}, dove.toPoint());
  EXPECT_TRUE(scelta->value());
}

TEST_F(CorpoScuola3DTest, InACloseUpATapAtTheCentrePicksTheZoneUnderItsPoint) {
  CorpoScuola3D::Ingressi in = ingressi();
  // The point of the forearm's middle, at a zoom of 2.
  in.primoPiano = [](const MagliaGlb& m) -> std::optional<PrimoPiano> {
    const std::optional<ArtoDelCorpo> arto = artoDelCorpo(m);
    if (!arto) return std::nullopt;
    std::array<double, 3> punto{};
    for (int i = 0; i < 3; ++i)
      punto[std::size_t(i)] =
          arto->origine[std::size_t(i)] + arto->direzione[std::size_t(i)] * arto->lunghezza / 2;
    return PrimoPiano{punto, 0.1};
  };
  in.mascheraBraccio = braccioDellaManica;
  CorpoScuola3D corpo(std::move(in), &timers);
  corpo.resize(400, 300);
  corpo.show();
  ASSERT_TRUE(attendi(corpo) && corpo.zone());
  ASSERT_TRUE(corpo.primoPiano());
  ASSERT_TRUE(corpo.maschera());
  for (int i = 0; i < 50 && corpo.vista().riquadro() != QSizeF(400, 300); ++i) QTest::qWait(10);
  const ProiezioneMaglia& p = *corpo.vista().piano()->proiezione();
  const auto [zoom, f] =
      daVicino(*corpo.vista().maglia(), {400, 300}, corpo.vista().camera(), p, corpo.primoPiano());
  ASSERT_GT(zoom, 1);
  corpo._tocca({200, 150});
  ASSERT_TRUE(scelta->value());
  EXPECT_EQ(scelta->value()->second, zonaSottoIlDito(p, *corpo.zone(), f));
  const ZonaCorpo z = scelta->value()->second;
  EXPECT_TRUE(z == ZonaCorpo::avambraccioEsterno || z == ZonaCorpo::avambraccioInterno)
      << nomeZona(z).toStdString();
}

// The stored picture of a paint, or (ORV_UPDATE_GOLDENS=1) the picture written again.
void confrontaConGolden(const QImage& quadro, const QString& nome) {
  const std::filesystem::path cartella = orv::testing::sourceDir() / "orv_canvas_ui/tests/data/corpo_3d";
  const QString percorso = QString::fromStdString((cartella / (nome.toStdString() + ".png")).string());
  const QImage fatto = quadro.convertToFormat(QImage::Format_RGBA8888);
  if (std::getenv("ORV_UPDATE_GOLDENS")) {
    std::filesystem::create_directories(cartella);
    ASSERT_TRUE(fatto.save(percorso, "PNG"));
    return;
  }
  const QImage atteso = QImage(percorso).convertToFormat(QImage::Format_RGBA8888);
  ASSERT_FALSE(atteso.isNull()) << percorso.toStdString();
  ASSERT_EQ(atteso.size(), fatto.size()) << nome.toStdString();
  // One step of a channel is allowed for rounding; a shape, a tint or a line that moves is not.
  int diversi = 0;
  for (int y = 0; y < fatto.height(); ++y) {
    const uchar* a = atteso.constScanLine(y);
    const uchar* b = fatto.constScanLine(y);
    for (int i = 0; i < fatto.width() * 4; ++i) diversi += std::abs(int(a[i]) - int(b[i])) > 1;
  }
  EXPECT_EQ(diversi, 0) << nome.toStdString();
}

TEST_F(CorpoScuola3DTest, TheLitBodyWithItsTintsAndFlowLinesPaintsItsPicturesAtTwoSizes) {
  CorpoScuola3D::Ingressi in = ingressi();
  in.linee = [](const MagliaGlb& m, const std::vector<std::int8_t>&) { return lineeDelFlusso(m); };
  in.tinta = [](ZonaCorpo z) -> std::optional<TintaZona> {
    if (z == ZonaCorpo::pancia || z == ZonaCorpo::coscia) return TintaZona{0xFFD63A2F, 0.6};
    return std::nullopt;
  };
  CorpoScuola3D corpo(std::move(in), &timers);
  ASSERT_TRUE(attendi(corpo) && corpo.zone());
  scelta->setValue(std::pair(VistaCorpo::davanti, ZonaCorpo::avambraccioInterno));
  for (const QSize misura : {QSize(240, 180), QSize(480, 360)}) {
    corpo.vista().misuraRiquadro(QSizeF(misura));
    QImage quadro(misura, QImage::Format_ARGB32_Premultiplied);
    quadro.fill(0xFFF8FAFC);
    {
      QPainterCanvas canvas(quadro);
      corpo.painter().paint(canvas, QSizeF(misura));
    }
    confrontaConGolden(quadro, QStringLiteral("lezione_%1x%2").arg(misura.width()).arg(misura.height()));
  }
}

// The frame of a paint from nothing kept: the body and its overlay on one clear image, at
// `rapporto` pixels a unit.
QImage dipintoDaCapo(const CorpoScuola3D& corpo, qreal rapporto = 1) {
  const QSize misura = corpo.corpo()->size();
  QImage quadro((QSizeF(misura) * rapporto).toSize().expandedTo(QSize(1, 1)),
                QImage::Format_ARGB32_Premultiplied);
  quadro.fill(Qt::transparent);
  QPainterCanvas canvas(quadro);
  canvas.scale(rapporto, rapporto);
  corpo.painter().paint(canvas, QSizeF(misura));
  return quadro;
}

// The body view waits until it has the widget's size.
bool misuraPassata(CorpoScuola3D& corpo) {
  for (int i = 0; i < 50 && corpo.vista().riquadro() != QSizeF(corpo.corpo()->size()); ++i) QTest::qWait(10);
  return corpo.vista().riquadro() == QSizeF(corpo.corpo()->size());
}

// On a screen at 150 % the body is painted at the screen's pixels, not stretched from the
// widget's size; at 100 % the picture is the one painted at the widget's size.
TEST_F(CorpoScuola3DTest, AFrameIsPaintedAtTheScreensPixels) {
  CorpoScuola3D::Ingressi in = ingressi();
  in.linee = [](const MagliaGlb& m, const std::vector<std::int8_t>&) { return lineeDelFlusso(m); };
  in.sopraDisegno = [](Canvas& canvas, QSizeF misura, const MagliaGlb&, const CameraMaglia&) {
    canvas.drawCircle(QPointF(misura.width() / 2, 20), 6, CanvasPaint::fill(0xFF0D1117));
  };
  CorpoScuola3D corpo(std::move(in), &timers);
  corpo.resize(400, 300);
  corpo.show();
  ASSERT_TRUE(attendi(corpo) && corpo.zone());
  ASSERT_TRUE(misuraPassata(corpo));
  const QSize misura = corpo.corpo()->size();
  const QImage uno = corpo.fotogramma(1);
  EXPECT_EQ(uno.size(), misura);
  EXPECT_EQ(uno, dipintoDaCapo(corpo));
  for (const qreal rapporto : {1.5, 2.0}) {
    SCOPED_TRACE(rapporto);
    QImage fitto = corpo.fotogramma(rapporto);
    EXPECT_EQ(fitto.devicePixelRatio(), rapporto);
    EXPECT_EQ(fitto.deviceIndependentSize(), QSizeF(misura));
    fitto.setDevicePixelRatio(1);
    EXPECT_EQ(fitto, dipintoDaCapo(corpo, rapporto));
  }
  EXPECT_EQ(corpo.fotogramma(1), uno) << "back at 100 %, not the picture kept at 200 %";
}

TEST_F(CorpoScuola3DTest, AFrameKeepsTheLitBodyUntilAnythingItIsPaintedFromChanges) {
  CorpoScuola3D::Ingressi in = ingressi();
  in.linee = [](const MagliaGlb& m, const std::vector<std::int8_t>&) { return lineeDelFlusso(m); };
  // A stroke over the chest that slides sideways as the progress grows.
  const auto avanzamento = std::make_shared<ValueNotifier<std::optional<double>>>(0.0);
  in.avanzamento = avanzamento;
  in.tratti = [](const MagliaGlb& m) -> std::optional<CorpoScuola3D::Tratti> {
    const std::vector<float> posizioni = *m.positions;
    return [posizioni](double avanzamento) {
      TrattoSulCorpo tratto;
      tratto.larghezza = 0.01;
      for (std::int32_t v = 0; v < 40; ++v) {
        const auto k = std::size_t(v) * 3;
        tratto.punti.insert(tratto.punti.end(),
                            {posizioni[k] + 0.1 * avanzamento, posizioni[k + 1], posizioni[k + 2]});
        tratto.vertici.push_back(v);
      }
      return std::vector<TrattoSulCorpo>{tratto};
    };
  };
  // The overlay is drawn at every frame, whether the body is kept or not.
  int sopra = 0;
  in.sopraDisegno = [&sopra](Canvas& canvas, QSizeF misura, const MagliaGlb&, const CameraMaglia& camera) {
    ++sopra;
    canvas.drawCircle(QPointF(misura.width() / 2 + 40 * camera.yaw, 20), 6, CanvasPaint::fill(0xFF0D1117));
  };
  CorpoScuola3D corpo(std::move(in), &timers);
  corpo.resize(400, 300);
  corpo.show();
  ASSERT_TRUE(attendi(corpo) && corpo.zone());
  ASSERT_TRUE(misuraPassata(corpo));
  QImage prima = corpo.fotogramma();
  EXPECT_EQ(prima, dipintoDaCapo(corpo));
  const int dipinti = corpo.corpiDipinti();
  EXPECT_EQ(corpo.fotogramma(), prima);
  EXPECT_EQ(corpo.corpiDipinti(), dipinti) << "nothing changed: the kept body is shown";

  struct Cambio {
    const char* cosa;
    std::function<void()> fai;
  };
  const MagliaGlbPtr maglia = corpo.vista().maglia();
  const Cambio cambi[] = {
      {"turned", [&] { corpo.vista().gira(0.4, 0); }},
      {"tilted", [&] { corpo.vista().gira(0, 0.2); }},
      {"zoomed", [&] { corpo.vista().ingrandisci(1.5); }},
      {"resized", [&] { corpo.resize(360, 320); }},
      {"a zone chosen", [&] { scelta->setValue(std::pair(VistaCorpo::davanti, ZonaCorpo::pancia)); }},
      {"posed", [&] { corpo.vista().impostaPosaCorpo(posaDellePieghe(*maglia)); }},
      {"its strokes moved", [&] { avanzamento->setValue(0.6); }},
  };
  for (const Cambio& cambio : cambi) {
    SCOPED_TRACE(cambio.cosa);
    cambio.fai();
    ASSERT_TRUE(misuraPassata(corpo));
    const int disegniSopra = sopra;
    const QImage dopo = corpo.fotogramma();
    EXPECT_EQ(sopra, disegniSopra + 1);
    EXPECT_NE(dopo, prima);
    EXPECT_EQ(dopo, dipintoDaCapo(corpo));
    const int volte = dipinti + int(&cambio - cambi) + 1;
    EXPECT_EQ(corpo.corpiDipinti(), volte);
    EXPECT_EQ(corpo.fotogramma(), dopo);
    EXPECT_EQ(corpo.corpiDipinti(), volte) << "kept until the next change";
    prima = dopo;
  }
}

// A body view that answers when the test says so: the load waits for `apri`, then loads
// the built-in body, or fails with an error when told to.
struct CaricoTardivo {
  CaricoTardivo() { promessa->start(); }
  std::function<QCoro::Task<bool>(MagliaInterna&)> carica() {
    return [f = promessa->future()](MagliaInterna& vista) -> QCoro::Task<bool> {
      const bool bene = co_await f;
      if (!bene) throw std::runtime_error("corpo illeggibile");
      co_return co_await vista.caricaDalBundle();
    };
  }
  void apri(bool bene) {
    promessa->addResult(bene);
    promessa->finish();
  }
  std::shared_ptr<QPromise<bool>> promessa = std::make_shared<QPromise<bool>>();
};

TEST_F(CorpoScuola3DTest, APlateClosedWhileItsBodyLoadsReleasesTheViewWhenTheLoadEnds) {
  CaricoTardivo tardivo;
  CorpoScuola3D::Ingressi in = ingressi();
  in.caricaCorpo = tardivo.carica();
  auto* corpo = new CorpoScuola3D(std::move(in), &timers);
  const AliveToken vista = corpo->vista().vivo();
  delete corpo;
  QTest::qWait(20);
  EXPECT_TRUE(vista.isAlive()) << "the load still runs with the view";
  tardivo.apri(true);
  for (int i = 0; i < 500 && vista.isAlive(); ++i) QTest::qWait(10);
  EXPECT_FALSE(vista.isAlive()) << "released once the load ended";
}

TEST_F(CorpoScuola3DTest, ALoadThatFailsWithAnErrorKeepsTheFlatFigureAndEndsTheLoading) {
  CaricoTardivo tardivo;
  CorpoScuola3D::Ingressi in = ingressi();
  in.caricaCorpo = tardivo.carica();
  auto corpo = std::make_unique<CorpoScuola3D>(std::move(in), &timers);
  std::vector<bool> esiti;
  QObject::connect(corpo.get(), &CorpoScuola3D::caricato,
                   [&esiti](bool riuscito) { esiti.push_back(riuscito); });
  EXPECT_TRUE(corpo->caricando());
  tardivo.apri(false);
  ASSERT_TRUE(attendi(*corpo));
  EXPECT_EQ(esiti, (std::vector<bool>{false}));
  EXPECT_FALSE(corpo->zone());
  EXPECT_EQ(static_cast<QStackedLayout*>(corpo->layout())->currentWidget(), corpo->alternativa());
  // Closed after its load, the plate releases the view at once.
  const AliveToken vista = corpo->vista().vivo();
  EXPECT_TRUE(vista.isAlive());
  corpo.reset();
  EXPECT_FALSE(vista.isAlive());
}

}  // namespace
}  // namespace orv::ui
