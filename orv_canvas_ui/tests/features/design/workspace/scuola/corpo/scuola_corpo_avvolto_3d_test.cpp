#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_avvolto_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLungo = 0.25;

// A forearm along +x from the origin, 0.25 long, `avanti` +z and `fuori` +y.
ArtoDelCorpo avambraccio(std::vector<int> vertici) {
  return {QStringLiteral("l_elbow"), {0, 0, 0}, {1, 0, 0}, kLungo, {0, 0, 1}, {0, 1, 0}, std::move(vertici)};
}

// One vertex at the centre of every cell of the skin grid, `raggio` off the bone (after
// `primi` vertices that lie elsewhere).
struct Cilindro {
  MagliaGlbPtr maglia;
  ArtoDelCorpo arto;
};
Cilindro cilindro(double raggio, std::vector<float> primi = {}) {
  std::vector<float> posizioni = std::move(primi);
  std::vector<int> vertici;
  for (int r = 0; r < PelleDellArto::kFette; ++r) {
    for (int s = 0; s < PelleDellArto::kSpicchi; ++s) {
      const double t = (r + 0.5) / PelleDellArto::kFette;
      const double theta = (s + 0.5) / PelleDellArto::kSpicchi * 2 * kPi - kPi;
      vertici.push_back(int(posizioni.size() / 3));
      posizioni.insert(posizioni.end(),
                       {float(t * kLungo), float(raggio * std::sin(theta)), float(raggio * std::cos(theta))});
    }
  }
  return {MagliaGlb::crea(std::move(posizioni), {}, {}, {}), avambraccio(std::move(vertici))};
}

double distanzaDallAsse(const std::vector<double>& punti, std::size_t i) {
  return std::hypot(punti[3 * i + 1], punti[3 * i + 2]);
}

TEST(PelleDellArto, ACylinderGivesItsRadiusEverywhereAndARingOfItsLength) {
  const double rho = 0.04;
  const Cilindro c = cilindro(rho);
  const std::optional<PelleDellArto> pelle = PelleDellArto::di(*c.maglia, c.arto, nullptr);
  ASSERT_TRUE(pelle);
  for (const double t : {0.0, 0.01, 0.3, 0.5, 0.9999, 1.0, 1.4, -0.2}) {
    for (const double theta : {-kPi, -2.0, -0.01, 0.0, 0.7, kPi / 2, 3.1, kPi})
      EXPECT_NEAR(pelle->raggio(t, theta), rho, 1e-6) << t << " " << theta;
  }
  // The ring's 256 chords of a circle of radius ρ.
  EXPECT_NEAR(pelle->lunghezzaDelGiro(), 256 * 2 * rho * std::sin(kPi / 256), 1e-6);
  const double giro = pelle->lunghezzaDelGiro();
  // Arc lengths from θ = 0: a quarter, a half, a whole ring (the start again), more, less.
  const std::vector<std::pair<double, double>> casi = {
      {0, 0}, {giro / 4, kPi / 2}, {-giro / 4, -kPi / 2}, {giro, 0}, {giro * 1.25, kPi / 2}, {-giro, 0}};
  for (const auto& [d, angolo] : casi) EXPECT_NEAR(pelle->angoloDopo(0.5, d), angolo, 1e-6) << d;
  // The skin point stands 0.0015 off the skin, the vertex is the cell's own.
  const _Vettore p = pelle->sullaPelle(0.5, 0);
  EXPECT_NEAR(p.x, 0.125, 1e-9);
  EXPECT_NEAR(p.z, rho + 0.0015, 1e-6);
  EXPECT_EQ(pelle->vertice(0.5, 0), 20 * 64 + 32);
  EXPECT_EQ(pelle->vertice(1.0, kPi), 39 * 64);
}

TEST(PelleDellArto, EmptyCellsTakeTheirNeighboursAndWhatNothingReachesStaysOnTheBone) {
  // A forearm whose vertices all lie on its bone: no radius anywhere, the ring has no length.
  std::vector<float> posizioni;
  std::vector<int> vertici;
  for (int i = 0; i < 10; ++i) {
    vertici.push_back(i);
    posizioni.insert(posizioni.end(), {float(0.02 * i + 0.01), 0, 0});
  }
  const MagliaGlbPtr asse = MagliaGlb::crea(posizioni, {}, {}, {});
  const std::optional<PelleDellArto> piatta = PelleDellArto::di(*asse, avambraccio(vertici), nullptr);
  ASSERT_TRUE(piatta);
  EXPECT_EQ(piatta->lunghezzaDelGiro(), 0);
  for (const double d : {0.0, 0.01, -3.0}) EXPECT_EQ(piatta->angoloDopo(0.5, d), 0) << d;
  EXPECT_EQ(piatta->vertice(0.5, 1), 0) << "the forearm's first vertex";
  const _Vettore sopra = piatta->sullaPelle(0.5, kPi / 2);
  EXPECT_NEAR(sopra.y, 0.0015, 1e-12);
  // No bracelet, rather than one of NaN points.
  EXPECT_TRUE(braccialeSulBraccio(*piatta, 0.6).empty());
  EXPECT_TRUE(braccialeSulBraccio(*piatta, 1).empty());

  // No forearm vertex: no skin; a vertex outside 0..1 of the bone counts for nothing.
  EXPECT_FALSE(PelleDellArto::di(*asse, avambraccio({}), nullptr));
  // Two vertices in cell (0, 0) at radius 0.03 (the first one wins the tie): its row fills
  // round in the first pass, the rows below from the row above, all in one pass.
  const MagliaGlbPtr uno =
      MagliaGlb::crea({0.001f, 0, -0.03f, -0.1f, 0, 0.05f, 0.002f, 0, -0.03f}, {}, {}, {});
  const std::optional<PelleDellArto> pelle = PelleDellArto::di(*uno, avambraccio({1, 0, 2}), nullptr);
  ASSERT_TRUE(pelle);
  for (const double r : pelle->raggi()) EXPECT_NEAR(r, 0.03, 1e-6);
  for (const std::int32_t v : pelle->verticiDelleCelle()) EXPECT_EQ(v, 0);
}

TEST(PelleDellArto, TheBonePoseMovesPointsAndTurnsDirections) {
  const Cilindro c = cilindro(0.04);
  // Half a turn about y, then 1 up: x → -x, z → -z.
  const PosaCorpo::Matrice m = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 1, 0, 1};
  const std::optional<PelleDellArto> pelle = PelleDellArto::di(*c.maglia, c.arto, &m);
  ASSERT_TRUE(pelle);
  const _Vettore o = pelle->sullOsso(1);
  EXPECT_NEAR(o.x, -kLungo, 1e-12);
  EXPECT_NEAR(o.y, 1, 1e-12);
  const _Vettore v = pelle->verso(0);
  EXPECT_NEAR(v.z, -1, 1e-12);
  EXPECT_NEAR(v.y, 0, 1e-12) << "a direction is not moved";
  EXPECT_NEAR(pelle->raggio(0.5, 0), 0.04, 1e-6) << "the radii stay in the bone's frame";
}

TEST(BraccialeSulBraccio, FlatBentAndWrappedAroundTheForearm) {
  const double rho = 0.04;
  const Cilindro c = cilindro(rho);
  const std::optional<PelleDellArto> pelle = PelleDellArto::di(*c.maglia, c.arto, nullptr);
  ASSERT_TRUE(pelle);
  const double P = pelle->lunghezzaDelGiro();
  const double R = P / (2 * kPi);
  const double sopra = R + 0.0015;

  const std::vector<TrattoSulCorpo> piatto = braccialeSulBraccio(*pelle, 0);
  ASSERT_EQ(piatto.size(), 5u);
  const std::vector<std::size_t> punti = {161, 161, 161, 9, 9};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(piatto[i].punti.size(), 3 * punti[i]) << i;
    EXPECT_EQ(piatto[i].vertici.size(), punti[i]) << i;
    EXPECT_EQ(piatto[i].cucitura, i >= 3) << i;
    EXPECT_DOUBLE_EQ(piatto[i].larghezza, i >= 3 ? 0.0036 : 0.0024) << i;
  }
  // Flat: every point R + 0.0015 out along avanti (z), the band P (R + 0.0015) / R wide
  // along fuori (y), the edges 0.03 apart along the bone about its middle.
  for (const TrattoSulCorpo& t : piatto) {
    for (std::size_t i = 0; i < t.vertici.size(); ++i) EXPECT_NEAR(t.punti[3 * i + 2], sopra, 1e-9);
  }
  const std::vector<double>& bordo = piatto[0].punti;
  EXPECT_NEAR(bordo[3 * 160 + 1] - bordo[1], P * sopra / R, 1e-9);
  EXPECT_NEAR(bordo[0], kLungo / 2 + 0.015, 1e-9);
  EXPECT_NEAR(piatto[1].punti[0], kLungo / 2 - 0.015, 1e-9);
  // The zigzag starts on the lower edge and reaches the upper one 12 times.
  EXPECT_NEAR(piatto[2].punti[0], kLungo / 2 - 0.015, 1e-9);
  EXPECT_NEAR(piatto[2].punti[3 * 20], kLungo / 2 + 0.015, 1e-9);
  EXPECT_NEAR(piatto[3].punti[1], -P / 2 * sopra / R, 1e-9);

  // Up to 0.8 the band lies on a circle of radius (R + 0.0015) / k about a centre on the
  // forearm's front line.
  for (const double k : {0.3, 0.8}) {
    const std::vector<TrattoSulCorpo> curvo = braccialeSulBraccio(*pelle, k);
    const double centroZ = sopra * (1 - 1 / k);
    for (const TrattoSulCorpo& t : curvo) {
      for (std::size_t i = 0; i < t.vertici.size(); ++i)
        EXPECT_NEAR(std::hypot(t.punti[3 * i + 1], t.punti[3 * i + 2] - centroZ), sopra / k, 1e-9) << k;
    }
  }
  // Wrapped: every point 0.0015 off the real skin, both seams at the back of the arm.
  const std::vector<TrattoSulCorpo> avvolto = braccialeSulBraccio(*pelle, 1);
  for (const TrattoSulCorpo& t : avvolto) {
    for (std::size_t i = 0; i < t.vertici.size(); ++i)
      EXPECT_NEAR(distanzaDallAsse(t.punti, i), rho + 0.0015, 1e-6);
  }
  EXPECT_NEAR(avvolto[3].punti[2], -(rho + 0.0015), 1e-4);
  EXPECT_NEAR(avvolto[4].punti[2], -(rho + 0.0015), 1e-4);
  // Amounts outside 0..1 are clamped.
  EXPECT_EQ(braccialeSulBraccio(*pelle, 1.7)[2].punti, avvolto[2].punti);
  EXPECT_EQ(braccialeSulBraccio(*pelle, -0.5)[2].punti, piatto[2].punti);
}

}  // namespace
}  // namespace orv::ui
