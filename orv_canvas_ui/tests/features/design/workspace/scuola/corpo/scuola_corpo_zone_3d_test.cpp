#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_zone_3d.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "orv_canvas_ui/tests/features/design/workspace/scuola/corpo_del_bundle.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using Z = ZonaCorpo;

// The bones of the built-in body: name and joint (rest head).
std::vector<OssoMaglia> ossaDelManichino() {
  std::vector<OssoMaglia> ossa;
  const auto osso = [&](const char* nome, double x, double y, double z) {
    OssoMaglia o;
    o.nome = QString::fromLatin1(nome);
    o.testa = {x, y, z};
    ossa.push_back(o);
  };
  osso("hips", 0, 0.95, 0);
  osso("spine", 0, 1.08, 0);
  osso("chest", 0, 1.25, 0);
  osso("neck", 0, 1.45, 0);
  osso("head", 0, 1.55, 0);
  for (const double s : {1.0, -1.0}) {
    const std::string l = s > 0 ? "l_" : "r_";
    osso((l + "shoulder").c_str(), 0.19 * s, 1.42, 0);
    osso((l + "elbow").c_str(), 0.27 * s, 1.14, 0.01);
    osso((l + "wrist").c_str(), 0.33 * s, 0.88, 0.03);
    osso((l + "hip").c_str(), 0.10 * s, 0.92, 0);
    osso((l + "knee").c_str(), 0.11 * s, 0.50, 0.01);
    osso((l + "ankle").c_str(), 0.12 * s, 0.09, -0.01);
  }
  return ossa;
}

// A point cloud with a skin: each vertex at its position, carried by the bones and weights
// given (up to four slots).
struct Punto {
  _Vettore p;
  std::vector<std::pair<int, float>> pesi;
};

MagliaGlbPtr nuvola(const std::vector<Punto>& punti, std::vector<OssoMaglia> ossa = ossaDelManichino()) {
  std::vector<float> posizioni;
  std::vector<std::int32_t> indici;
  std::vector<float> pesi;
  for (const Punto& punto : punti) {
    posizioni.insert(posizioni.end(), {float(punto.p.x), float(punto.p.y), float(punto.p.z)});
    for (std::size_t k = 0; k < 4; ++k) {
      indici.push_back(k < punto.pesi.size() ? punto.pesi[k].first : 0);
      pesi.push_back(k < punto.pesi.size() ? punto.pesi[k].second : 0.0f);
    }
  }
  MagliaGlb::Extra extra;
  extra.ossa = {listaMaglia(std::move(ossa)), listaMaglia(std::move(indici)), listaMaglia(std::move(pesi))};
  return MagliaGlb::crea(std::move(posizioni), {}, {}, {}, std::nullopt, std::nullopt, false,
                         std::move(extra));
}

int indiceDi(const char* nome) {
  const std::vector<OssoMaglia> ossa = ossaDelManichino();
  for (std::size_t i = 0; i < ossa.size(); ++i) {
    if (ossa[i].nome == QLatin1String(nome)) return int(i);
  }
  return -1;
}

TEST(CorpoZone3d, TheHeaviestBoneKeepsTheEarlierOfEqualWeightsAndNeedsAWeightAboveZero) {
  struct Caso {
    std::vector<std::pair<int, float>> pesi;
    int osso;
  };
  const std::vector<Caso> casi = {
      {{{3, 0.5f}, {7, 0.5f}}, 3},   {{{3, 0.2f}, {7, 0.7f}, {9, 0.7f}, {1, 0.1f}}, 7},
      {{{3, 0.0f}, {7, 0.0f}}, -1},  {{{3, -1.0f}, {7, -0.5f}}, -1},
      {{{3, -1.0f}, {7, 0.25f}}, 7},
  };
  std::vector<Punto> punti;
  for (const Caso& caso : casi) punti.push_back({{0, 1, 0}, caso.pesi});
  const MagliaGlbPtr maglia = nuvola(punti);
  for (std::size_t i = 0; i < casi.size(); ++i) EXPECT_EQ(_ossoPiuPesante(*maglia, i), casi[i].osso) << i;
}

TEST(CorpoZone3d, TheSkeletonHasASegmentPerLimbBoneWithItsAxes) {
  const MagliaGlbPtr maglia = nuvola({{{0, 1, 0}, {{0, 1}}}, {{0, 1.3, 0}, {{2, 1}}}});
  const std::optional<_Scheletro> scheletro = _Scheletro::di(*maglia);
  ASSERT_TRUE(scheletro);
  EXPECT_EQ(scheletro->segmenti.size(), 12u) << "six limb bones a side";
  const _Segmento* avambraccio = scheletro->segmento(QStringLiteral("l_elbow"));
  ASSERT_TRUE(avambraccio);
  EXPECT_EQ(avambraccio->nome, QStringLiteral("elbow"));
  EXPECT_NEAR(avambraccio->lunghezza, std::hypot(0.06, 0.26, 0.02), 1e-12);
  EXPECT_NEAR(avambraccio->avanti.scalare(avambraccio->direzione), 0, 1e-12);
  EXPECT_NEAR(avambraccio->fuori.scalare(avambraccio->direzione), 0, 1e-12);
  EXPECT_NEAR(avambraccio->fuori.scalare(avambraccio->avanti), 0, 1e-12);
  EXPECT_GT(avambraccio->avanti.z, 0) << "the front looks toward +z";
  EXPECT_GT(avambraccio->fuori.x, 0) << "the left arm's outside is +x";
  EXPECT_LT(scheletro->segmento(QStringLiteral("r_elbow"))->fuori.x, 0) << "and the right arm's -x";
  // The hand and the foot continue their limb's line for 0.45 of its length.
  const _Segmento* mano = scheletro->segmento(QStringLiteral("l_wrist"));
  ASSERT_TRUE(mano);
  EXPECT_NEAR(mano->lunghezza, 0.45 * avambraccio->lunghezza, 1e-12);
  EXPECT_NEAR(mano->direzione.scalare(avambraccio->direzione), 1, 1e-12);
  ASSERT_TRUE(scheletro->segmento(QStringLiteral("r_ankle")));
  ASSERT_TRUE(scheletro->busto) << "two torso vertices at two heights";
}

TEST(CorpoZone3d, MissingOrCoincidentJointsOrADirectionAlongZLeaveTheSegmentOut) {
  struct Caso {
    const char* perche;
    std::function<void(std::vector<OssoMaglia>&)> cambia;
    std::vector<const char*> senza;
  };
  const auto sposta = [](const char* nome, std::array<double, 3> testa) {
    return [=](std::vector<OssoMaglia>& ossa) { ossa[std::size_t(indiceDi(nome))].testa = testa; };
  };
  const std::vector<Caso> casi = {
      {"no l_wrist",
       [](std::vector<OssoMaglia>& ossa) {
         ossa[std::size_t(indiceDi("l_wrist"))].nome = QStringLiteral("x");
       },
       {"l_elbow", "l_wrist"}},
      // The hand continues the forearm's line, so it goes with it.
      {"joints 1e-10 apart", sposta("l_wrist", {0.27 + 1e-10, 1.14 + 1e-10, 0.01}), {"l_elbow", "l_wrist"}},
      {"the forearm along z", sposta("l_wrist", {0.27, 1.14, 0.3}), {"l_elbow", "l_wrist"}},
  };
  for (const Caso& caso : casi) {
    std::vector<OssoMaglia> ossa = ossaDelManichino();
    caso.cambia(ossa);
    const MagliaGlbPtr maglia = nuvola({{{0, 1, 0}, {{0, 1}}}}, ossa);
    const std::optional<_Scheletro> scheletro = _Scheletro::di(*maglia);
    ASSERT_TRUE(scheletro) << caso.perche;
    for (const char* senza : caso.senza)
      EXPECT_FALSE(scheletro->segmento(QString::fromLatin1(senza))) << caso.perche << ": " << senza;
    EXPECT_TRUE(scheletro->segmento(QStringLiteral("l_shoulder"))) << caso.perche;
    EXPECT_EQ(scheletro->segmenti.size(), 12u - caso.senza.size()) << caso.perche;
  }
}

TEST(CorpoZone3d, WithoutBonesThereIsNoSkeletonNoArmAndNoZone) {
  const MagliaGlbPtr senzaOssa = MagliaGlb::crea({0, 1, 0, 0.2f, 1.2f, 0}, {}, {}, {});
  EXPECT_FALSE(_Scheletro::di(*senzaOssa));
  EXPECT_EQ(braccioDellaManica(*senzaOssa), (std::vector<std::uint8_t>{0, 0}));
  EXPECT_FALSE(artoDelCorpo(*senzaOssa));
  EXPECT_EQ(zoneDelCorpo(*senzaOssa), (std::vector<std::int8_t>{-1, -1}));
  // Three weights a vertex instead of four: no usable skin either.
  MagliaGlb::Extra storta;
  storta.ossa = {listaMaglia(ossaDelManichino()), listaMaglia(std::vector<std::int32_t>(6, 0)),
                 listaMaglia(std::vector<float>(6, 1.0f))};
  const MagliaGlbPtr tre = MagliaGlb::crea({0, 1, 0, 0.2f, 1.2f, 0}, {}, {}, {}, std::nullopt, std::nullopt,
                                           false, std::move(storta));
  EXPECT_FALSE(_Scheletro::di(*tre));
  EXPECT_EQ(zoneDelCorpo(*tre), (std::vector<std::int8_t>{-1, -1}));
}

TEST(CorpoZone3d, TheSleeveArmIsTheLeftOneOnlyWhenItsShoulderLiesAtPositiveX) {
  for (const double x : {0.19, 0.0, -0.19}) {
    std::vector<OssoMaglia> ossa = ossaDelManichino();
    ossa[std::size_t(indiceDi("l_shoulder"))].testa[0] = x;
    const int sinistro = indiceDi("l_elbow");
    const int destro = indiceDi("r_elbow");
    const MagliaGlbPtr maglia = nuvola({{{0.3, 1.0, 0}, {{sinistro, 1}}},
                                        {{-0.3, 1.0, 0}, {{destro, 1}}},
                                        {{0, 1.3, 0}, {{indiceDi("chest"), 1}}}},
                                       ossa);
    const std::optional<_Scheletro> scheletro = _Scheletro::di(*maglia);
    ASSERT_TRUE(scheletro);
    const bool sinistra = x > 0;
    EXPECT_EQ(_latoDellaManica(*scheletro), sinistra ? QStringLiteral("l") : QStringLiteral("r")) << x;
    EXPECT_EQ(braccioDellaManica(*maglia),
              sinistra ? (std::vector<std::uint8_t>{1, 0, 0}) : (std::vector<std::uint8_t>{0, 1, 0}))
        << x;
    const std::optional<ArtoDelCorpo> arto = artoDelCorpo(*maglia);
    ASSERT_TRUE(arto) << x;
    EXPECT_EQ(arto->osso, sinistra ? QStringLiteral("l_elbow") : QStringLiteral("r_elbow"));
    EXPECT_EQ(arto->vertici, (std::vector<int>{sinistra ? 0 : 1}));
  }
}

// Points at a place along a limb segment (t) and off its line to the front (e, along
// `avanti`) and outward (c, along `fuori`), on the bone that carries that segment.
struct SulSegmento {
  const char* osso;
  double t;
  double e;
  double c;
  Z zona;
};

TEST(CorpoZone3d, LimbPointsFallInTheirZoneByPlaceAlongAndAroundTheBone) {
  const std::vector<SulSegmento> casi = {
      {"l_shoulder", 0.1, 0.03, 0.0, Z::spalla},
      {"l_shoulder", 0.5, -0.04, 0.01, Z::tricipite},
      {"l_shoulder", 0.5, 0.0, 0.04, Z::braccioEsterno},
      {"l_shoulder", 0.5, 0.01, -0.04, Z::braccioInterno},
      {"r_shoulder", 0.5, 0.0, 0.04, Z::braccioEsterno},
      {"l_elbow", 0.1, 0.03, 0.0, Z::pieGomito},
      {"l_elbow", 0.1, -0.03, 0.0, Z::puntaGomito},
      {"r_elbow", 0.14, -0.03, 0.01, Z::puntaGomito},
      {"l_elbow", 0.5, 0.03, 0.0, Z::avambraccioInterno},
      {"l_elbow", 0.5, -0.03, 0.0, Z::avambraccioEsterno},
      {"l_elbow", 0.95, 0.03, 0.0, Z::polso},
      {"l_wrist", 0.05, 0.0, 0.02, Z::polso},
      {"l_wrist", 0.5, 0.0, 0.02, Z::mano},
      {"l_hip", 0.95, 0.05, 0.0, Z::ginocchio},
      {"l_hip", 0.95, -0.05, 0.0, Z::incavoGinocchio},
      {"l_hip", 0.2, -0.05, 0.0, Z::glutei},
      {"l_hip", 0.5, -0.05, 0.0, Z::retroCoscia},
      {"l_hip", 0.2, 0.05, 0.0, Z::coscia},
      {"r_knee", 0.05, 0.04, 0.0, Z::ginocchio},
      {"l_knee", 0.05, -0.04, 0.0, Z::incavoGinocchio},
      {"l_knee", 0.95, 0.03, 0.0, Z::caviglia},
      {"l_knee", 0.5, 0.03, 0.0, Z::stinco},
      {"l_knee", 0.5, -0.03, 0.0, Z::polpaccio},
  };
  const MagliaGlbPtr riposo = nuvola({{{0, 1, 0}, {{0, 1}}}});
  const std::optional<_Scheletro> scheletro = _Scheletro::di(*riposo);
  ASSERT_TRUE(scheletro);
  std::vector<Punto> punti;
  for (const SulSegmento& caso : casi) {
    const _Segmento* s = scheletro->segmento(QString::fromLatin1(caso.osso));
    ASSERT_TRUE(s) << caso.osso;
    punti.push_back(
        {s->origine + s->direzione * (caso.t * s->lunghezza) + s->avanti * caso.e + s->fuori * caso.c,
         {{indiceDi(caso.osso), 1}}});
  }
  // The foot: above the ankle joint less 0.03 is ankle, below it foot.
  const int piede = indiceDi("l_ankle");
  punti.push_back({{0.12, 0.07, 0.0}, {{piede, 1}}});
  punti.push_back({{0.12, 0.05, 0.05}, {{piede, 1}}});
  const std::vector<std::int8_t> zone = zoneDelCorpo(*nuvola(punti));
  ASSERT_EQ(zone.size(), casi.size() + 2);
  for (std::size_t i = 0; i < casi.size(); ++i) {
    EXPECT_EQ(int(zone[i]), int(casi[i].zona))
        << casi[i].osso << " t " << casi[i].t << " e " << casi[i].e << " c " << casi[i].c;
  }
  EXPECT_EQ(int(zone[casi.size()]), int(Z::caviglia));
  EXPECT_EQ(int(zone[casi.size() + 1]), int(Z::piede));
}

TEST(CorpoZone3d, TheLimitsAlongASegmentAreStrictAndTheTorsoSlicesStayWithinTheirRange) {
  // A segment of length 1 straight down from the origin, front +z, outward +x: t is exactly
  // the depth below the origin.
  const auto segmento = [](const char* nome) {
    _Segmento s;
    s.nome = QString::fromLatin1(nome);
    s.origine = {0, 0, 0};
    s.direzione = {0, -1, 0};
    s.lunghezza = 1;
    s.avanti = {0, 0, 1};
    s.fuori = {1, 0, 0};
    return s;
  };
  struct Caso {
    const char* nome;
    _Vettore p;
    Z zona;
  };
  const std::vector<Caso> casi = {
      {"shoulder", {0.04, -0.2199, 0}, Z::spalla},
      {"shoulder", {0.04, -0.22, 0}, Z::braccioEsterno},
      {"shoulder", {0, -0.5, -0.04}, Z::tricipite},
      {"shoulder", {0.04, -0.5, 0}, Z::braccioEsterno},
      {"shoulder", {-0.04, -0.5, 0}, Z::braccioInterno},
      // Front exactly −0.6 × |out| still counts as the side.
      {"shoulder", {0.5, -0.5, -0.3}, Z::braccioEsterno},
      {"shoulder", {0.5, -0.5, -0.3001}, Z::tricipite},
      {"elbow", {0, -0.15, 0.03}, Z::avambraccioInterno},
      {"elbow", {0, -0.88, -0.03}, Z::avambraccioEsterno},
      {"elbow", {0, -0.8801, 0.03}, Z::polso},
      {"wrist", {0, -0.12, 0}, Z::mano},
      {"hip", {0, -0.28, -0.05}, Z::retroCoscia},
      {"hip", {0, -0.88, 0.05}, Z::coscia},
      {"knee", {0, -0.12, 0.05}, Z::stinco},
      {"knee", {0, -0.9, -0.05}, Z::polpaccio},
  };
  for (const Caso& caso : casi) {
    EXPECT_EQ(int(segmento(caso.nome).zona(caso.p)), int(caso.zona))
        << caso.nome << " y " << caso.p.y << " x " << caso.p.x << " z " << caso.p.z;
  }
  // The lowest and highest torso heights fall in the first and the last slice, and beyond
  // them the slices are clamped.
  const int petto = indiceDi("chest");
  const MagliaGlbPtr torso = nuvola({{{0, 0.8, 0}, {{petto, 1}}}, {{0, 1.52, 0}, {{petto, 1}}}});
  const std::optional<_Scheletro> scheletro = _Scheletro::di(*torso);
  ASSERT_TRUE(scheletro);
  const std::optional<_Busto> busto = _Busto::di(*torso, scheletro->perNome);
  ASSERT_TRUE(busto);
  EXPECT_EQ(busto->fetta(0.8), 0);
  EXPECT_EQ(busto->fetta(1.52), _Busto::kFette - 1);
  EXPECT_EQ(busto->fetta(0.5), 0);
  EXPECT_EQ(busto->fetta(2.0), _Busto::kFette - 1);
}

TEST(CorpoZone3d, TrunkPointsFallInTheirZoneBySliceSideAndWidth) {
  const int petto = indiceDi("chest");
  const int schiena = indiceDi("spine");
  const int fianchi = indiceDi("hips");
  // The torso's frame: two points at each end give every slice a width of 0.16 and a
  // middle at z = 0 (the slices in between hold only the probes, so each probe is tested
  // against the frame points put in its own slice).
  struct Caso {
    int osso;
    double x;
    double y;
    double z;
    Z zona;
  };
  const std::vector<Caso> casi = {
      {petto, 0.15, 1.30, 0.05, Z::costato},    {petto, 0.05, 1.30, 0.05, Z::petto},
      {petto, 0.05, 1.30, -0.05, Z::scapole},   {petto, 0.01, 1.30, -0.05, Z::colonna},
      {schiena, 0.15, 1.10, 0.05, Z::fianco},   {schiena, 0.05, 1.10, 0.05, Z::pancia},
      {schiena, 0.13, 1.10, -0.05, Z::lombari}, {schiena, 0.15, 1.10, -0.05, Z::fianco},
      {schiena, 0.05, 1.10, -0.05, Z::lombari}, {schiena, 0.01, 1.10, -0.05, Z::colonna},
      {fianchi, 0.15, 0.90, 0.05, Z::fianco},   {fianchi, 0.05, 0.90, 0.05, Z::pancia},
      {fianchi, 0.05, 1.00, -0.05, Z::lombari}, {fianchi, 0.05, 0.90, -0.05, Z::glutei},
  };
  std::vector<Punto> punti;
  for (const Caso& caso : casi) {
    punti.push_back({{caso.x, caso.y, caso.z}, {{caso.osso, 1}}});
    // Frame points of the probe's slice: its width and its middle z.
    punti.push_back({{0.16, caso.y, 0.0}, {{caso.osso, 1}}});
    punti.push_back({{-0.16, caso.y, 0.0}, {{caso.osso, 1}}});
  }
  punti.push_back({{0, 0.80, 0}, {{fianchi, 1}}});
  punti.push_back({{0, 1.50, 0}, {{petto, 1}}});
  punti.push_back({{0, 1.6, 0}, {{indiceDi("head"), 1}}});
  punti.push_back({{0, 1.5, 0}, {{indiceDi("neck"), 1}}});
  punti.push_back({{0, 1.5, 0}, {}});
  const std::vector<std::int8_t> zone = zoneDelCorpo(*nuvola(punti));
  for (std::size_t i = 0; i < casi.size(); ++i) {
    EXPECT_EQ(int(zone[3 * i]), int(casi[i].zona))
        << "x " << casi[i].x << " y " << casi[i].y << " z " << casi[i].z;
  }
  const std::size_t n = zone.size();
  EXPECT_EQ(int(zone[n - 3]), int(Z::testa));
  EXPECT_EQ(int(zone[n - 2]), int(Z::collo));
  EXPECT_EQ(zone[n - 1], -1) << "a vertex with no weight has no zone";
}

TEST(CorpoZone3d, ATorsoOfOneHeightHasNoSlicesAndItsTrunkNoZone) {
  const int petto = indiceDi("chest");
  const MagliaGlbPtr maglia = nuvola({{{0.05, 1.3, 0.05}, {{petto, 1}}},
                                      {{-0.05, 1.3, -0.05}, {{indiceDi("spine"), 1}}},
                                      {{0, 1.6, 0}, {{indiceDi("head"), 1}}}});
  const std::optional<_Scheletro> scheletro = _Scheletro::di(*maglia);
  ASSERT_TRUE(scheletro);
  EXPECT_FALSE(scheletro->busto);
  EXPECT_EQ(zoneDelCorpo(*maglia), (std::vector<std::int8_t>{-1, -1, std::int8_t(Z::testa)}));
}

TEST(CorpoZone3d, TheBuiltInBodyHasAZoneOnEveryVertexAndAllTwentyEightZones) {
  const MagliaGlbPtr corpo = corpoDelBundle();
  ASSERT_TRUE(corpo && corpo->haOssa());
  const std::vector<std::int8_t> zone = zoneDelCorpo(*corpo);
  ASSERT_EQ(zone.size(), corpo->vertexCount());
  std::set<int> viste;
  for (const std::int8_t z : zone) viste.insert(z);
  EXPECT_EQ(viste.count(-1), 0u);
  std::vector<QString> mancano;
  for (int z = 0; z < kZoneCorpo; ++z) {
    if (!viste.count(z)) mancano.push_back(chiaveZona(ZonaCorpo(z)));
  }
  EXPECT_TRUE(mancano.empty()) << QStringList(mancano.begin(), mancano.end()).join(u' ').toStdString();
  // The sleeve arm of the built-in body is its left one, on +x.
  const std::vector<std::uint8_t> braccio = braccioDellaManica(*corpo);
  for (std::size_t v = 0; v < braccio.size(); ++v) {
    if (braccio[v]) {
      EXPECT_GT((*corpo->positions)[3 * v], 0.1f) << v;
    }
  }
}

// A view of ten vertices; the triangles given list them farthest first.
ProiezioneMaglia dueQuadri(std::vector<std::int32_t> triangoli) {
  ProiezioneMaglia p;
  p.punti = {0, 0, 10, 0, 10, 10, 20, 0, 20, 10, 10, 5, 10, 10, 0, 0, 10, 0, 10, 10};
  p.triangoli = std::move(triangoli);
  return p;
}

TEST(CorpoZone3d, ATapTakesTheNearestTriangleUnderItEvenWhenThatHasNoZone) {
  using ZoneV = std::vector<std::int8_t>;
  const auto z = [](Z zona) { return std::int8_t(zona); };
  // Vertices: 0 (0,0), 1 (10,0), 2 (10,10), 3 (20,0), 4 (20,10), 5 (10,5), 6 (10,10), 7 (0,0),
  // 8 (10,0), 9 (10,10).
  const ZoneV zone = {z(Z::petto), z(Z::petto), z(Z::petto), z(Z::pancia), z(Z::pancia),
                      -1,          -1,          -1,          z(Z::pancia), z(Z::pancia)};
  // Farther: 0 1 2 (petto); nearer: 8 3 9 (pancia), sharing the edge at x = 10.
  const ProiezioneMaglia accanto = dueQuadri({0, 1, 2, 8, 3, 9});
  EXPECT_EQ(zonaSottoIlDito(accanto, zone, {10, 5}), Z::pancia) << "the shared edge goes to the nearer";
  EXPECT_EQ(zonaSottoIlDito(accanto, zone, {8, 6}), Z::petto);
  EXPECT_EQ(zonaSottoIlDito(accanto, zone, {3, 8}), std::nullopt) << "under no triangle";
  // A nearer triangle without a zone (7 5 6) over part of the petto one hides it there.
  const ProiezioneMaglia coperto = dueQuadri({0, 1, 2, 7, 5, 6});
  EXPECT_EQ(zonaSottoIlDito(coperto, zone, {6, 5}), std::nullopt);
  EXPECT_EQ(zonaSottoIlDito(coperto, zone, {9, 2}), Z::petto) << "where it does not reach";
}

TEST(CorpoZone3d, ATrianglesZoneIsItsFirstCornersUnlessTheOtherTwoAgree) {
  const auto z = [](Z zona) { return std::int8_t(zona); };
  const std::vector<std::int8_t> zone = {z(Z::polso), z(Z::mano), z(Z::mano), z(Z::avambraccioInterno), -1};
  EXPECT_EQ(zonaDelTriangolo(zone, 0, 1, 2), Z::mano);
  EXPECT_EQ(zonaDelTriangolo(zone, 0, 1, 3), Z::polso) << "three zones: the first";
  EXPECT_EQ(zonaDelTriangolo(zone, 1, 0, 2), Z::mano);
  EXPECT_EQ(zonaDelTriangolo(zone, 4, 1, 2), Z::mano) << "the other two agree over a corner with none";
  EXPECT_EQ(zonaDelTriangolo(zone, 4, 1, 3), std::nullopt);
  EXPECT_EQ(zonaDelTriangolo(zone, 0, 1, 5), std::nullopt) << "an index past the list";
  EXPECT_EQ(zonaDelTriangolo(zone, -1, 1, 2), std::nullopt);
}

TEST(CorpoZone3d, EdgesAndCornersAreInsideATriangleAndAFlatOneHoldsItsLine) {
  const QPointF a(0, 0), b(10, 0), c(0, 10);
  EXPECT_TRUE(_nelTriangolo({2, 2}, a, b, c));
  EXPECT_TRUE(_nelTriangolo({5, 0}, a, b, c));
  EXPECT_TRUE(_nelTriangolo({5, 5}, a, b, c));
  EXPECT_TRUE(_nelTriangolo({0, 0}, a, b, c));
  EXPECT_FALSE(_nelTriangolo({6, 6}, a, b, c));
  EXPECT_TRUE(_nelTriangolo({2, 2}, a, c, b)) << "either winding";
  EXPECT_TRUE(_nelTriangolo({20, 0}, a, b, {5, 0})) << "flat: its whole line";
  EXPECT_FALSE(_nelTriangolo({5, 1}, a, b, {5, 0}));
}

TEST(LineeSulCorpo, BinsChainIntoOneClosedRingOrIntoTheRunsBetweenEmptyBins) {
  using Bins = std::vector<std::optional<int>>;
  Bins pieni;
  for (int i = 0; i < 28; ++i) pieni.push_back(100 + i);
  const std::vector<LineaSulCorpo> anello = _diFila(pieni);
  ASSERT_EQ(anello.size(), 1u);
  EXPECT_EQ(anello[0].vertici.size(), 29u);
  EXPECT_EQ(anello[0].vertici.front(), anello[0].vertici.back());
  EXPECT_FALSE(anello[0].freccia || anello[0].tratteggiata);
  struct Caso {
    Bins bins;
    std::vector<std::vector<int>> linee;
  };
  const std::vector<Caso> casi = {
      // The walk starts after the first empty bin and wraps round to it.
      {{1, 2, std::nullopt, 3, 4, 5, std::nullopt, 6}, {{3, 4, 5}, {6, 1, 2}}},
      {{1, 2, std::nullopt, 3, 4, std::nullopt}, {}},
      {{7, 7, 8, 8, 9, std::nullopt}, {{7, 8, 9}}},
      {{std::nullopt, std::nullopt}, {}},
  };
  for (const Caso& caso : casi) {
    std::vector<std::vector<int>> linee;
    for (const LineaSulCorpo& linea : _diFila(caso.bins)) linee.push_back(linea.vertici);
    EXPECT_EQ(linee, caso.linee);
  }
}

TEST(LineeSulCorpo, SleeveLinesLieOnTheSleeveArmAndItsRingsCrossOnlyTheirZones) {
  const MagliaGlbPtr corpo = corpoDelBundle();
  ASSERT_TRUE(corpo);
  const std::vector<std::int8_t> zone = zoneDelCorpo(*corpo);
  const std::vector<std::uint8_t> braccio = braccioDellaManica(*corpo);
  const std::vector<LineaSulCorpo> linee = lineeDellaManica(*corpo, zone);
  ASSERT_FALSE(linee.empty());
  const std::set<int> anelli = {int(Z::braccioInterno), int(Z::tricipite), int(Z::pieGomito),
                                int(Z::puntaGomito), int(Z::polso)};
  int diAnello = 0;
  for (const LineaSulCorpo& linea : linee) {
    EXPECT_GE(linea.vertici.size(), 3u);
    bool tuttoAnello = true;
    for (const int v : linea.vertici) {
      EXPECT_EQ(braccio[std::size_t(v)], 1) << v;
      EXPECT_NE(int(zone[std::size_t(v)]), int(Z::mano)) << "no line on the hand";
      tuttoAnello = tuttoAnello && anelli.count(zone[std::size_t(v)]);
    }
    if (tuttoAnello) {
      ++diAnello;
      EXPECT_GE(linea.vertici.size(), 5u) << "sleeve ring pieces of under 5 vertices vanish";
    }
  }
  EXPECT_GT(diAnello, 0);
  EXPECT_LT(diAnello, int(linee.size())) << "and circles on the sleeve surfaces";
}

// A tube of skin 0.04 round the left upper arm (the sleeve arm): rings every 0.01 of its
// length up to 0.95 (so none comes near the forearm's rings), 56 vertices round each, two in
// each of a ring's 28 angular bins. The zones are the test's to give: `zona` (t, angle)
// answers one, or -1.
struct TuboDelBraccio {
  MagliaGlbPtr maglia;
  std::vector<std::int8_t> zone;
};
TuboDelBraccio tuboDelBraccio(const std::function<int(double, double)>& zona) {
  const int spalla = indiceDi("l_shoulder");
  const std::optional<_Scheletro> riposo = _Scheletro::di(*nuvola({{{0, 1, 0}, {{0, 1}}}}));
  const _Segmento s = *riposo->segmento(QStringLiteral("l_shoulder"));
  std::vector<Punto> punti;
  std::vector<std::int8_t> zone;
  for (int i = 0; i <= 95; ++i) {
    const double t = i / 100.0;
    for (int j = 0; j < 56; ++j) {
      const double angolo = (j + 0.5) / 56 * 2 * std::numbers::pi - std::numbers::pi;
      const _Vettore r = s.avanti * (0.04 * std::cos(angolo)) + s.fuori * (0.04 * std::sin(angolo));
      punti.push_back({s.origine + s.direzione * (t * s.lunghezza) + r, {{spalla, 1}}});
      zone.push_back(std::int8_t(zona(t, angolo)));
    }
  }
  return {nuvola(punti), std::move(zone)};
}

// The largest distance between two vertices of a line.
double ampiezzaDi(const MagliaGlb& maglia, const LineaSulCorpo& linea) {
  double ampiezza = 0;
  for (const int a : linea.vertici) {
    for (const int b : linea.vertici)
      ampiezza = std::max(
          ampiezza, (_posizione(maglia, std::size_t(a)) - _posizione(maglia, std::size_t(b))).lunghezza());
  }
  return ampiezza;
}

TEST(LineeSulCorpo, SleeveRingPiecesUnderFiveVerticesVanish) {
  // The inner arm on the first k angular bins only: each ring is one open piece of k.
  for (const int k : {4, 5}) {
    const TuboDelBraccio tubo = tuboDelBraccio([k](double, double angolo) {
      const int bin = int(std::floor((angolo + std::numbers::pi) / (2 * std::numbers::pi) * 28));
      return bin < k ? int(Z::braccioInterno) : -1;
    });
    const std::vector<LineaSulCorpo> linee = lineeDellaManica(*tubo.maglia, tubo.zone);
    EXPECT_EQ(linee.size(), k < 5 ? 0u : 10u) << k;
    for (const LineaSulCorpo& linea : linee) EXPECT_EQ(linea.vertici.size(), std::size_t(k));
  }
}

TEST(LineeSulCorpo, ASleeveSurfaceNeedsEightVerticesAndItsCircleStaysWithinThreeAndAHalfHundredths) {
  // One vertex a ring looks outward: the one just short of `fuori`.
  const auto intorno = [](double angolo) {
    return angolo < std::numbers::pi / 2 && angolo > std::numbers::pi / 2 - 0.06;
  };
  // The outer arm on the outermost vertices of rings from t = 0.3 on, `quanti` of them, 0.05
  // apart; every other vertex has no zone, so the only line possible is the surface's circle.
  const auto esterno = [intorno](int quanti) {
    return tuboDelBraccio([quanti, intorno](double t, double angolo) {
      const int passo = int(std::lround((t - 0.3) / 0.05));
      const bool sullaFila = std::abs(t - (0.3 + 0.05 * passo)) < 1e-9 && passo >= 0 && passo < quanti;
      return sullaFila && intorno(angolo) ? int(Z::braccioEsterno) : -1;
    });
  };
  for (const int quanti : {7, 8}) {
    const TuboDelBraccio tubo = esterno(quanti);
    EXPECT_EQ(std::count(tubo.zone.begin(), tubo.zone.end(), std::int8_t(Z::braccioEsterno)), quanti);
    EXPECT_EQ(lineeDellaManica(*tubo.maglia, tubo.zone).empty(), quanti < 8) << quanti;
  }
  // The whole outer line, from end to end of the arm: 0.3 of its spread would be 0.083; the
  // circle keeps a radius of 0.035, so no two of its vertices lie further apart than its
  // width at the band's outer edge.
  const TuboDelBraccio lungo = tuboDelBraccio(
      [intorno](double, double angolo) { return intorno(angolo) ? int(Z::braccioEsterno) : -1; });
  const std::vector<LineaSulCorpo> cerchi = lineeDellaManica(*lungo.maglia, lungo.zone);
  ASSERT_FALSE(cerchi.empty());
  for (const LineaSulCorpo& cerchio : cerchi) EXPECT_LE(ampiezzaDi(*lungo.maglia, cerchio), 2 * 1.35 * 0.035);
}

TEST(LineeSulCorpo, FoldRingsReachTheNeckOnlyWithItsHeadAndFlowLinesNeverTheFeet) {
  const MagliaGlbPtr corpo = corpoDelBundle();
  ASSERT_TRUE(corpo);
  const std::vector<std::int8_t> zone = zoneDelCorpo(*corpo);
  const auto anelliDelCollo = [&](const MagliaGlbPtr& maglia) {
    int n = 0;
    for (const LineaSulCorpo& linea : lineeDellePieghe(*maglia, zone)) {
      n += std::all_of(linea.vertici.begin(), linea.vertici.end(),
                       [&](int v) { return zone[std::size_t(v)] == std::int8_t(Z::collo); });
    }
    return n;
  };
  EXPECT_GT(anelliDelCollo(corpo), 0);
  std::vector<OssoMaglia> senzaTesta = *corpo->ossa;
  for (OssoMaglia& osso : senzaTesta) {
    if (osso.nome == u"head") osso.nome = QStringLiteral("cranio");
  }
  MagliaGlb::Extra extra;
  extra.ossa = {listaMaglia(std::move(senzaTesta)), corpo->ossaIndici, corpo->ossaPesi};
  const MagliaGlbPtr decapitato =
      std::make_shared<MagliaGlb>(corpo->positions, corpo->normals, corpo->uvs, corpo->indices, std::nullopt,
                                  std::nullopt, corpo->hasUv, std::move(extra));
  EXPECT_EQ(anelliDelCollo(decapitato), 0);

  const std::vector<LineaSulCorpo> flusso = lineeDelFlusso(*corpo);
  ASSERT_FALSE(flusso.empty());
  const std::optional<_Scheletro> scheletro = _Scheletro::di(*corpo);
  const std::set<int> piedi = {scheletro->osso(QStringLiteral("l_ankle")),
                               scheletro->osso(QStringLiteral("r_ankle"))};
  for (const LineaSulCorpo& linea : flusso) {
    EXPECT_TRUE(linea.freccia && linea.tratteggiata);
    EXPECT_GE(linea.vertici.size(), 3u);
    for (const int v : linea.vertici) EXPECT_FALSE(piedi.count(_ossoPiuPesante(*corpo, std::size_t(v)))) << v;
  }
  EXPECT_TRUE(lineeDelFlusso(*MagliaGlb::crea({0, 1, 0}, {}, {}, {})).empty()) << "no skeleton, no lines";
}

// The turn a pose matrix makes (from its trace) and where it takes a point.
double angoloDi(const PosaCorpo::Matrice& m) {
  return std::acos(std::clamp((m[0] + m[5] + m[10] - 1) / 2, -1.0, 1.0));
}
_Vettore applica(const PosaCorpo::Matrice& m, _Vettore p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

TEST(LineeSulCorpo, TheFoldsPoseBendsForearmWithHandAndShinWithFootAboutTheirJoints) {
  const MagliaGlbPtr maglia = nuvola({{{0, 1, 0}, {{0, 1}}}});
  const PosaCorpo posa = posaDellePieghe(*maglia);
  const std::optional<_Scheletro> scheletro = _Scheletro::di(*maglia);
  for (const char* lato : {"l_", "r_"}) {
    const QString l = QString::fromLatin1(lato);
    struct Riga {
      const char* osso;
      const char* dopo;
      double angolo;
      double avanti;
    };
    for (const Riga& riga : {Riga{"elbow", "wrist", 1.05, 1}, Riga{"knee", "ankle", 0.55, -1}}) {
      const PosaCorpo::Matrice* m = posa[l + QLatin1String(riga.osso)];
      const PosaCorpo::Matrice* dopo = posa[l + QLatin1String(riga.dopo)];
      ASSERT_TRUE(m && dopo) << riga.osso;
      EXPECT_EQ(*m, *dopo);
      EXPECT_NEAR(angoloDi(*m), riga.angolo, 1e-9) << riga.osso;
      const _Segmento* s = scheletro->segmento(l + QLatin1String(riga.osso));
      const _Vettore perno = applica(*m, s->origine);
      EXPECT_NEAR((perno - s->origine).lunghezza(), 0, 1e-12) << "the joint stays";
      // The far end swings toward the front (forearm) or the back (shin).
      const _Vettore fine = s->origine + s->direzione * s->lunghezza;
      EXPECT_GT((applica(*m, fine) - fine).scalare(s->avanti) * riga.avanti, 0) << riga.osso;
    }
  }
  EXPECT_EQ(posa.voci().size(), 8u);
}

TEST(LineeSulCorpo, TheStencilPoseRaisesTheSleeveArmToPointThreeRadiansOffHorizontalOrKeepsRest) {
  const MagliaGlbPtr giu = nuvola({{{0, 1, 0}, {{0, 1}}}});
  const PosaCorpo posa = posaDelloStencil(*giu);
  const PosaCorpo::Matrice* m = posa[QStringLiteral("l_shoulder")];
  ASSERT_TRUE(m);
  EXPECT_EQ(posa.voci().size(), 3u) << "shoulder, elbow and wrist";
  EXPECT_EQ(*posa[QStringLiteral("l_wrist")], *m);
  const _Segmento* s = _Scheletro::di(*giu)->segmento(QStringLiteral("l_shoulder"));
  const _Vettore fine = applica(*m, s->origine + s->direzione * s->lunghezza);
  const _Vettore nuova = (fine - s->origine) * (1 / s->lunghezza);
  EXPECT_NEAR(std::acos(nuova.x), 0.3, 1e-9) << "0.3 rad from the outward horizontal";
  // An upper arm already within 0.3 rad of horizontal keeps the rest pose.
  std::vector<OssoMaglia> ossa = ossaDelManichino();
  ossa[std::size_t(indiceDi("l_elbow"))].testa = {0.47, 1.36, 0.0};
  EXPECT_TRUE(posaDelloStencil(*nuvola({{{0, 1, 0}, {{0, 1}}}}, ossa)).identita());
  EXPECT_FALSE(_giroAttorno({}, {0, 0, 1e-10}, 1)) << "no axis";
}

}  // namespace
}  // namespace orv::ui
