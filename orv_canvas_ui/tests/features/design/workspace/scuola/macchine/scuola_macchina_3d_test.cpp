#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchina_3d.h"

#include <gtest/gtest.h>

#include <qcoro/qcorofuture.h>
#include <QFile>
#include <QMouseEvent>
#include <QPromise>
#include <QTest>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_gesti_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_vista.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/animation_controller.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kAccento3D = 0xFF2563EB;

QByteArray modelloDelBundle() {
  QFile file(QString::fromStdString(
      (orv::testing::sourceDir() / "assets" / std::string(kMacchina3DAsset)).string()));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

std::uint32_t u32(const QByteArray& b, int da) {
  const auto* d = reinterpret_cast<const unsigned char*>(b.constData()) + da;
  return std::uint32_t(d[0]) | (std::uint32_t(d[1]) << 8) | (std::uint32_t(d[2]) << 16) |
         (std::uint32_t(d[3]) << 24);
}

void metti32(QByteArray& b, int da, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[da + k] = char((v >> (8 * k)) & 0xFF);
}

// The model with its JSON chunk rewritten by `cambia`, the binary chunk kept.
QByteArray conJson(const QByteArray& glb, const std::function<void(Json&)>& cambia) {
  const std::uint32_t lunghezza = u32(glb, 12);
  Json json = *parseJson(std::string_view(glb.constData() + 20, lunghezza));
  cambia(json);
  QByteArray testo = QByteArray::fromStdString(dumpJson(json));
  while (testo.size() % 4 != 0) testo.append(' ');
  QByteArray fuori = glb.left(20) + testo + glb.mid(20 + lunghezza);
  metti32(fuori, 8, std::uint32_t(fuori.size()));
  metti32(fuori, 12, std::uint32_t(testo.size()));
  return fuori;
}

QByteArray pezziInBase64(std::vector<std::uint8_t> pezzi) {
  return QByteArray(reinterpret_cast<const char*>(pezzi.data()), qsizetype(pezzi.size())).toBase64();
}

// A mesh of one vertex per part number given, at those places.
MacchinaGlb macchinaDiProva(const std::vector<std::array<float, 3>>& punti, std::vector<std::uint8_t> pezzi) {
  std::vector<float> pos;
  for (const auto& p : punti) pos.insert(pos.end(), p.begin(), p.end());
  std::vector<float> uv(punti.size() * 2, 0.5f);
  std::vector<std::int32_t> indici;
  for (std::int32_t i = 0; i + 2 < std::int32_t(punti.size()); i += 3)
    indici.insert(indici.end(), {i, i + 1, i + 2});
  return MacchinaGlb{MagliaGlb::crea(pos, {}, uv, indici, std::nullopt, std::nullopt, true),
                     std::make_shared<const std::vector<std::uint8_t>>(std::move(pezzi))};
}

ProiezioneMaglia proiezioneDiProva(std::vector<float> punti, std::vector<std::int32_t> triangoli) {
  ProiezioneMaglia p;
  p.profondita.assign(punti.size() / 2, 0.0f);
  p.punti = std::move(punti);
  p.triangoli = std::move(triangoli);
  return p;
}

TEST(Macchina3D, TheShippedModelCarriesAPartForEveryVertexAndItsTexture) {
  const QByteArray bytes = modelloDelBundle();
  ASSERT_FALSE(bytes.isEmpty());
  const std::optional<MacchinaGlb> macchina = MacchinaGlb::leggi(bytes);
  ASSERT_TRUE(macchina);
  EXPECT_EQ(macchina->pezzi->size(), macchina->maglia->vertexCount());
  std::set<int> visti(macchina->pezzi->begin(), macchina->pezzi->end());
  EXPECT_EQ(visti.size(), 12u) << "every part is in the model";
  EXPECT_TRUE(macchina->maglia->haTessitura());
  ASSERT_TRUE(macchina->maglia->textureBytes);
  EXPECT_FALSE(QImage::fromData(*macchina->maglia->textureBytes).isNull());
  // Laid out for the strike: the armature reaches the needle bar 0.96 beyond its hinge.
  double zBarra = 0;
  int nBarra = 0;
  for (std::size_t i = 0; i < macchina->pezzi->size(); ++i) {
    if ((*macchina->pezzi)[i] != static_cast<int>(PezzoBobine::barraAgo)) continue;
    zBarra += (*macchina->maglia->positions)[3 * i + 2];
    ++nBarra;
  }
  EXPECT_NEAR(zBarra / nBarra, -0.3 + 0.96, 1e-3);
}

TEST(Macchina3D, ADamagedModelIsRefused) {
  const QByteArray bytes = modelloDelBundle();
  ASSERT_FALSE(bytes.isEmpty());
  const std::optional<MacchinaGlb> buona = MacchinaGlb::leggi(bytes);
  ASSERT_TRUE(buona);
  std::vector<std::uint8_t> pezzi = *buona->pezzi;
  const auto conPezzi = [&](const QByteArray& testo) {
    return conJson(bytes, [&](Json& j) { j["meshes"][0]["extras"]["pezzi"] = testo.toStdString(); });
  };
  std::vector<std::uint8_t> corti(pezzi.begin(), pezzi.end() - 1);
  std::vector<std::uint8_t> dodici = pezzi;
  dodici[5] = 12;
  QByteArray lungo = bytes;
  metti32(lungo, 12, std::uint32_t(bytes.size()));
  QByteArray nonJson = bytes;
  metti32(nonJson, 16, 0x004E4942);
  const std::vector<std::pair<const char*, QByteArray>> casi{
      {"one part byte short", conPezzi(pezziInBase64(corti))},
      {"a part number of 12", conPezzi(pezziInBase64(dodici))},
      {"bad base64", conPezzi(QByteArrayLiteral("@@@@"))},
      {"base64 with a stray character", conPezzi(pezziInBase64(pezzi) + '*')},
      {"no parts", conJson(bytes, [](Json& j) { j["meshes"][0]["extras"].erase("pezzi"); })},
      {"no extras", conJson(bytes, [](Json& j) { j["meshes"][0].erase("extras"); })},
      {"names swapped", conJson(bytes,
                                [](Json& j) {
                                  auto& nomi = j["meshes"][0]["extras"]["nomiPezzi"];
                                  std::swap(nomi[0], nomi[1]);
                                })},
      {"names of the wrong type", conJson(bytes, [](Json& j) { j["meshes"][0]["extras"]["nomiPezzi"] = 3; })},
      {"a JSON length beyond the file", lungo},
      {"a first chunk that is not JSON", nonJson},
      {"cut short", bytes.left(16)},
      {"not a model", QByteArrayLiteral("macchina")},
  };
  for (const auto& [caso, dati] : casi) EXPECT_FALSE(MacchinaGlb::leggi(dati)) << caso;
  EXPECT_TRUE(MacchinaGlb::leggi(conPezzi(pezziInBase64(pezzi)))) << "the copy itself reads";
}

TEST(Macchina3D, TheStrikeTurnsTheArmatureAndDragsTheBarWhileTheFrameStays) {
  using P = PezzoBobine;
  const MacchinaGlb m = macchinaDiProva(
      {{0, 0.2f, 0.66f},
       {0, 0.226f, 0.365f},
       {0, 0.226f, 0.7f},
       {0, 0.0f, 0.66f},
       {0, 0.1f, 0.6f},
       {0, -0.5f, 0.0f}},
      {std::uint8_t(P::armatura), std::uint8_t(P::mollaDavanti), std::uint8_t(P::mollaDavanti),
       std::uint8_t(P::barraAgo), std::uint8_t(P::elastico), std::uint8_t(P::telaio)});
  for (const double fase : {0.0, 1.0, 2.0, -3.0}) EXPECT_EQ(magliaAlColpo(m, fase), m.maglia) << fase;
  EXPECT_DOUBLE_EQ(angoloAlColpo(0.5), 0.0625);
  EXPECT_DOUBLE_EQ(angoloAlColpo(1.5), 0.0625);
  EXPECT_DOUBLE_EQ(angoloAlColpo(0.25), angoloAlColpo(0.75));

  const MagliaGlbPtr colpo = magliaAlColpo(m, 0.5);
  ASSERT_NE(colpo, m.maglia);
  const std::vector<float>& p = *colpo->positions;
  const auto angolo = [&](int i) {
    const double y0 = (*m.maglia->positions)[3 * i + 1] - 0.2;
    const double z0 = (*m.maglia->positions)[3 * i + 2] + 0.3;
    return std::atan2(p[3 * i + 1] - 0.2, p[3 * i + 2] + 0.3) - std::atan2(y0, z0);
  };
  // Its front goes down: measured from +z towards +y the angle falls by θ.
  EXPECT_NEAR(angolo(0), -0.0625, 1e-6) << "the armature turns about (0.2, -0.3)";
  EXPECT_NEAR(angolo(1), -0.0625 / 2, 1e-6) << "a front-spring vertex at z 0.365 turns by half";
  EXPECT_NEAR(angolo(2), 0, 1e-7) << "beyond z 0.68 the spring stays";
  const double dy = -0.01 * std::cos(0.0625) - 0.96 * std::sin(0.0625) + 0.01;
  const double dz = 0.96 * std::cos(0.0625) - 0.01 * std::sin(0.0625) - 0.96;
  for (const int i : {3, 4}) {
    EXPECT_NEAR(p[3 * i + 1] - (*m.maglia->positions)[3 * i + 1], dy, 1e-6);
    EXPECT_NEAR(p[3 * i + 2] - (*m.maglia->positions)[3 * i + 2], dz, 1e-6);
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p[15 + k], (*m.maglia->positions)[15 + k]) << "the frame stays";
  for (std::size_t i = 0; i < p.size(); i += 3)
    EXPECT_EQ(p[i], (*m.maglia->positions)[i]) << "x never changes";
  EXPECT_EQ(colpo->uvs, m.maglia->uvs);
  EXPECT_EQ(colpo->indices, m.maglia->indices);
  EXPECT_EQ(colpo->gemelli(), m.maglia->gemelli());
  EXPECT_EQ(colpo->scatola(), m.maglia->scatola()) << "the framing does not move";
  EXPECT_EQ(*magliaAlColpo(m, 0.25)->positions, *magliaAlColpo(m, 0.75)->positions);
}

TEST(Macchina3D, ATapPicksTheNearestTriangleByItsCornersParts) {
  // Two triangles over each other; the second (nearer) one holds (5, 5).
  const ProiezioneMaglia p = proiezioneDiProva({0, 0, 10, 0, 0, 10, 0, 0, 10, 0, 0, 10}, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(pezzoSottoIlDito(p, {1, 1, 1, 3, 5, 5}, {2, 2}), 5);
  EXPECT_EQ(pezzoSottoIlDito(p, {1, 1, 1, 3, 5, 7}, {2, 2}), 3);
  EXPECT_EQ(pezzoSottoIlDito(p, {1, 1, 1, 3, 5, 7}, {5, 5}), 3) << "a point on an edge is inside";
  EXPECT_FALSE(pezzoSottoIlDito(p, {1, 1, 1, 3, 5, 7}, {8, 8}));
  const ProiezioneMaglia solo = proiezioneDiProva({0, 0, 10, 0, 0, 10}, {0, 1, 2});
  EXPECT_EQ(pezzoSottoIlDito(solo, {4, 2, 2}, {1, 1}), 2);

  // Each visible corner counts once per triangle it is in.
  const ProiezioneMaglia c = proiezioneDiProva({0, 0, 12, 0, 0, 12, 30, 30}, {0, 1, 2, 1, 3, 2});
  EXPECT_EQ(centroAVideo(c, {7, 7, 0, 0}, 7), QPointF((0 + 12 + 12) / 3.0, 0));
  EXPECT_FALSE(centroAVideo(c, {7, 7, 0, 0}, 4)) << "a part turned away gets no centre";
}

TEST(Macchina3D, ThePillGoesWhereThereIsMoreRoomAndNowhereWithoutRoom) {
  const auto lato = [](double w, double da, double a) {
    return latoEtichetta({w, 300}, proiezioneDiProva({float(da), 0, float(a), 0, float(a), 10}, {0, 1, 2}));
  };
  EXPECT_EQ(lato(400, 100, 300), (LatoEtichetta{true, 316, 60}));
  EXPECT_EQ(lato(400, 150, 300), (LatoEtichetta{false, 134, 110}));
  EXPECT_TRUE(lato(400, 80, 320)) << "56 of room: just enough";
  EXPECT_EQ(lato(400, 81, 321), (LatoEtichetta{false, 65, 41})) << "57 on the left, 55 on the right";
  EXPECT_FALSE(lato(400, 79, 322)) << "neither side has 56";
  EXPECT_FALSE(latoEtichetta({400, 300}, ProiezioneMaglia{}));
}

TEST(Macchina3D, OnlyTheSelectedPartTakesTheAccentAndTheOthersDarkenByHalf) {
  const MacchinaGlb m =
      macchinaDiProva({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {2, 2, 2, 6, 6, 6});
  const ProiezioneMaglia p =
      proiezioneDiProva({0, 0, 100, 0, 0, 100, 100, 0, 100, 100, 0, 100}, {0, 1, 2, 3, 4, 5});
  const std::vector<float> luce = luceDeiVertici(p, *m.maglia->gemelli());
  const std::optional<CanvasVertices> nessuno =
      verticiDellaMacchina(kAccento3D, *m.maglia, {64, 32}, *m.pezzi, p, std::nullopt);
  ASSERT_TRUE(nessuno);
  ASSERT_EQ(nessuno->colors.size(), 6u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(nessuno->colors[i], grigioDellaLuce(0.55 + 0.45 * std::clamp(double(luce[i]), 0.0, 1.0)));
  EXPECT_EQ(nessuno->texCoords[0], QPointF(32, 16));
  // Each corner pushed 1 away from its triangle's centre.
  const QPointF centro(100 / 3.0, 100 / 3.0);
  const QPointF d = nessuno->positions[0] - centro;
  EXPECT_NEAR(std::hypot(d.x(), d.y()), std::hypot(centro.x(), centro.y()) + 1, 1e-9);

  const std::optional<CanvasVertices> scelto =
      verticiDellaMacchina(kAccento3D, *m.maglia, {64, 32}, *m.pezzi, p, 6);
  const double x = 0.55 + 0.45 * std::clamp(double(luce[3]), 0.0, 1.0);
  const auto canale = [&](int c) { return std::uint32_t(std::lround((0.65 * c / 255.0 + 0.35) * x * 255)); };
  EXPECT_EQ(scelto->colors[3], 0xFF000000u | (canale(0x25) << 16) | (canale(0x63) << 8) | canale(0xEB));
  EXPECT_EQ(scelto->colors[0], grigioDellaLuce(0.5 * (0.55 + 0.45 * std::clamp(double(luce[0]), 0.0, 1.0))));
  EXPECT_FALSE(verticiDellaMacchina(kAccento3D, *m.maglia, {64, 32}, *m.pezzi,
                                    proiezioneDiProva({0, 0}, {0, 0}), std::nullopt));
}

// The shipped model, read from the source tree.
QCoro::Task<std::optional<QByteArray>> caricaDalSorgente() {
  co_return modelloDelBundle();
}

bool attendiFinche(const std::function<bool()>& fatto) {
  for (int i = 0; i < 500 && !fatto(); ++i) QTest::qWait(10);
  return fatto();
}

TEST(Macchina3D, TheViewShowsTheModelTurnsZoomsWithinItsBoundsAndPicksWithATap) {
  ManualTimerService timers;
  auto fase = std::make_shared<AnimationController>(timers, 2'400'000);
  auto pezzo = std::make_shared<PezzoOsservato>();
  auto pronto = std::make_shared<ValueNotifier<bool>>(false);
  MacchinaBobine3D::Ingressi in;
  in.colore = kAccento3D;
  for (int i = 0; i < 12; ++i) in.nomi.push_back(QStringLiteral("Pezzo %1").arg(i));
  in.pezzo = pezzo;
  in.fase = fase;
  in.pronto = pronto;
  in.carica = caricaDalSorgente;
  MacchinaBobine3D vista(std::move(in));
  vista.resize(640, 480);
  vista.show();
  EXPECT_FALSE(vista.superficie()->isVisible()) << "the fallback until the model is in";
  ASSERT_TRUE(attendiFinche([&] { return pronto->value(); }));
  EXPECT_TRUE(vista.superficie()->isVisible());
  EXPECT_EQ(vista.superficie()->objectName(), QStringLiteral("libro:tavola.macchina3d"));
  EXPECT_DOUBLE_EQ(vista.camera().yaw, 1.9);

  vista.superficie()->repaint();
  QTest::mouseClick(vista.superficie(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(pezzo->value()) << "the background picks nothing";
  // Where the armature shows on screen, from the projection a painter of the same state uses.
  MacchinaBobine3DPainter::Dati dati = vista.painter().dati();
  ProiezioneMagliaPtr vista2D;
  dati.suProiezione = [&](ProiezioneMagliaPtr p) { vista2D = std::move(p); };
  RecordingCanvas registra;
  MacchinaBobine3DPainter(dati).paint(registra, {640, 480});
  ASSERT_TRUE(vista2D);
  const int armatura = static_cast<int>(PezzoBobine::armatura);
  const std::optional<QPointF> centro = centroAVideo(*vista2D, *dati.macchina->pezzi, armatura);
  ASSERT_TRUE(centro);
  QTest::mouseClick(vista.superficie(), Qt::LeftButton, {}, centro->toPoint());
  EXPECT_EQ(pezzo->value(), armatura);
  const int primo = armatura;
  // Selected: the pill is drawn in the accent with the part's name.
  RecordingCanvas conPillola;
  vista.painter().paint(conPillola, {640, 480});
  int pieni = 0;
  for (const CanvasOp& op : conPillola.commands())
    if (op.kind == CanvasOp::Kind::drawPath && op.paint.color == kAccento3D) ++pieni;
  EXPECT_EQ(pieni, 1);
  QTest::mouseClick(vista.superficie(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(pezzo->value(), primo) << "a tap on the background keeps the selection";

  // A drag across the shortest side turns half a turn.
  vista._inizioScala({100, 100});
  vista._aggiornaScala(1, {100 + 480, 100}, 1);
  EXPECT_NEAR(vista.camera().yaw, 1.9 - std::numbers::pi, 1e-9);
  vista._inizioScala({300, 200});
  vista._aggiornaScala(2, {300, 200}, 10);
  EXPECT_DOUBLE_EQ(vista.camera().zoom, 3.0);
  vista._aggiornaScala(2, {300, 200}, 0.01);
  EXPECT_DOUBLE_EQ(vista.camera().zoom, 0.8);
}

TEST(Macchina3D, AViewClosedWhileItsModelLoadsPublishesNothing) {
  auto pronto = std::make_shared<ValueNotifier<bool>>(false);
  auto promessa = std::make_shared<QPromise<std::optional<QByteArray>>>();
  promessa->start();
  QFuture<std::optional<QByteArray>> futuro = promessa->future();
  {
    MacchinaBobine3D::Ingressi in;
    in.pronto = pronto;
    in.pezzo = std::make_shared<PezzoOsservato>();
    in.carica = [futuro]() -> QCoro::Task<std::optional<QByteArray>> {
      QFuture<void> finito(futuro);
      co_await qCoro(finito).waitForFinished();
      co_return futuro.result();
    };
    MacchinaBobine3D vista(std::move(in));
  }
  promessa->addResult(modelloDelBundle());
  promessa->finish();
  QTest::qWait(100);
  EXPECT_FALSE(pronto->value());
}

TEST(Macchina3D, TheCoilPlateOpensIn3DAndSharesItsSelectionWithTheDrawing) {
  const std::filesystem::path radice = AssetStore::instance().root();
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  {
    ManualTimerService timers;
    TavolaMacchina tavola(MacchinaScuola::bobine, kAccento3D, &timers);
    tavola.resize(500, 700);
    tavola.show();
    ASSERT_NE(tavola.scelta(), nullptr);
    EXPECT_FALSE(tavola.scelta()->isVisible());
    ASSERT_TRUE(attendiFinche([&] { return tavola.pronto3D().value(); }));
    EXPECT_TRUE(tavola.scelta()->isVisible());
    EXPECT_EQ(tavola.vista()->heightForWidth(500), 500);
    tavola.scelto().setValue(static_cast<int>(PezzoBobine::mollaDavanti));
    auto* schema = tavola.scelta()->findChild<QWidget*>(QStringLiteral("libro:tavola.macchina.vista.schema"));
    ASSERT_NE(schema, nullptr);
    QTest::mouseClick(schema, Qt::LeftButton);
    EXPECT_FALSE(tavola.vista3D().value());
    EXPECT_TRUE(tavola.schema()->isVisible());
    EXPECT_FALSE(tavola.vista3DWidget()->isVisible());
    EXPECT_EQ(tavola.scelto().value(), static_cast<int>(PezzoBobine::mollaDavanti)) << "the same selection";
    auto* in3D = tavola.scelta()->findChild<QWidget*>(QStringLiteral("libro:tavola.macchina.vista.3d"));
    QTest::mouseClick(in3D, Qt::LeftButton);
    EXPECT_TRUE(tavola.vista3D().value());
    EXPECT_TRUE(static_cast<MacchinaBobine3D*>(tavola.vista3DWidget())->caricata()) << "not loaded again";
  }
  AssetStore::instance().setRoot(radice);
}

// The pointer gestures both 3D lesson views share.
// A pane that hands its pointers to the gestures and keeps what they called.
class PannelloGesti : public QWidget {
 public:
  PannelloGesti()
      : gesti_({[this](QPointF fuoco) { inizi.push_back(fuoco); },
                [this](int n, QPointF fuoco, double scala) {
                  passi.push_back({n, fuoco, scala});
                },
                [this](QPointF punto) { tocchi.push_back(punto); }}) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    resize(200, 200);
    show();
  }

  struct Passo {
    int n;
    QPointF fuoco;
    double scala;
  };
  std::vector<QPointF> inizi;
  std::vector<Passo> passi;
  std::vector<QPointF> tocchi;

 protected:
  void mousePressEvent(QMouseEvent* event) override { gesti_.premi(event); }
  void mouseMoveEvent(QMouseEvent* event) override { gesti_.muovi(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { gesti_.rilascia(event); }
  bool event(QEvent* event) override { return gesti_.evento(event) || QWidget::event(event); }

 private:
  GestiVista3D gesti_;
};

TEST(GestiVista3D, TheMouseTurnsPastEightPixelsAndTapsWithin) {
  struct Caso {
    int dx;
    bool gira;
  };
  for (const Caso c : {Caso{8, false}, Caso{9, true}}) {
    PannelloGesti p;
    QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(&p, QPoint(50 + c.dx, 50));
    QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(50 + c.dx, 50));
    ASSERT_EQ(p.inizi.size(), 1u) << c.dx;
    EXPECT_EQ(p.inizi[0], QPointF(50, 50));
    EXPECT_EQ(p.passi.size(), c.gira ? 1u : 0u) << c.dx;
    EXPECT_EQ(p.tocchi.size(), c.gira ? 0u : 1u) << c.dx;
    if (c.gira) {
      EXPECT_EQ(p.passi[0].n, 1);
      EXPECT_DOUBLE_EQ(p.passi[0].scala, 1);
    } else {
      EXPECT_EQ(p.tocchi[0], QPointF(50 + c.dx, 50));
    }
  }
  // Only the left button.
  PannelloGesti p;
  QTest::mouseClick(&p, Qt::RightButton, {}, QPoint(50, 50));
  EXPECT_TRUE(p.inizi.empty());
  EXPECT_TRUE(p.tocchi.empty());
}

TEST(GestiVista3D, OneFingerTapsAndTwoFingersZoomByTheirSpread) {
  QPointingDevice* dito = QTest::createTouchDevice();
  {
    PannelloGesti p;
    QTest::touchEvent(&p, dito).press(0, QPoint(40, 40));
    QTest::touchEvent(&p, dito).move(0, QPoint(44, 40));
    QTest::touchEvent(&p, dito).release(0, QPoint(44, 40));
    EXPECT_TRUE(p.passi.empty());
    ASSERT_EQ(p.tocchi.size(), 1u);
    EXPECT_EQ(p.tocchi[0], QPointF(40, 40));
  }
  {
    PannelloGesti p;
    QTest::touchEvent(&p, dito).press(0, QPoint(90, 100)).press(1, QPoint(110, 100));
    QTest::touchEvent(&p, dito).move(0, QPoint(80, 100)).move(1, QPoint(120, 100));
    QTest::touchEvent(&p, dito).release(0, QPoint(80, 100)).release(1, QPoint(120, 100));
    ASSERT_FALSE(p.passi.empty());
    EXPECT_EQ(p.passi.back().n, 2);
    EXPECT_EQ(p.passi.back().fuoco, QPointF(100, 100));
    EXPECT_DOUBLE_EQ(p.passi.back().scala, 2.0);
    // Two fingers are never a tap.
    EXPECT_TRUE(p.tocchi.empty());
  }
  {
    // While a finger is down, a mouse press (the system's copy of the touch) starts nothing.
    PannelloGesti p;
    QTest::touchEvent(&p, dito).press(0, QPoint(40, 40));
    const std::size_t inizi = p.inizi.size();
    QTest::mousePress(&p, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(p.inizi.size(), inizi);
    QTest::touchEvent(&p, dito).release(0, QPoint(40, 40));
  }
}

}  // namespace
}  // namespace orv::ui
