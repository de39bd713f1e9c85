#include "orv_design_core/src/corpo/arto_steso.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_design_core/tests/corpo/tubi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

OrdineDiStesura ordineDelTubo(const TuboDiProva& t, double cmPerUnita = 1) {
  OrdineDiStesura o;
  o.maglia.positions = listaMaglia(t.positions);
  o.maglia.uvs = listaMaglia(t.uvs);
  o.maglia.indices = listaMaglia(t.indices);
  o.maglia.texWidth = 64;
  o.maglia.texHeight = 32;
  const AnalisiArto a = analizzaArto(o.maglia);
  o.asse = a.asse;
  o.anelli = a.anelli;
  o.cmPerUnita = cmPerUnita;
  o.altezzaDa = a.anelli.front().altezza;
  o.altezzaA = a.anelli.back().altezza;
  return o;
}

// The widest x-span of any one emitted triangle.
double triangoloPiuLargo(const MagliaStesa& m) {
  double out = 0;
  for (std::size_t i = 0; i + 5 < m.xy.size(); i += 6)
    out = std::max<double>(
        out, std::max({m.xy[i], m.xy[i + 2], m.xy[i + 4]}) - std::min({m.xy[i], m.xy[i + 2], m.xy[i + 4]}));
  return out;
}

TEST(ArtoSteso, CylinderUnrollsToItsGirthByItsLengthAt40PxPerCm) {
  const double r = 2;
  const OrdineDiStesura o = ordineDelTubo(tuboDiProva(unitario({0.3, -0.9, 0.2}), {1, 1, 1}, 10, r, r));
  const MagliaStesa m = testing::waitTask(stendiFuoriDalFilo(o));
  EXPECT_DOUBLE_EQ(m.pxPerCm, 40);
  EXPECT_NEAR(m.dimensione.width(), 2 * std::numbers::pi * r * 40, 2 * std::numbers::pi * r * 40 * 0.02);
  // The rings sit 2% in from the ends (±4.8); the tube's rows 0.25 apart within them span
  // ±4.75, and the triangles reaching past the rings are left out.
  EXPECT_NEAR(o.altezzaA - o.altezzaDa, 9.6, 1e-4);
  EXPECT_NEAR(m.dimensione.height(), 9.5 * 40, 1e-3);
  // The rows beyond the end rings are left out: 41 rows of the tube, the outer ones cut.
  EXPECT_GT(m.triangoli, 0);
  EXPECT_LT(m.triangoli, static_cast<std::int64_t>(o.maglia.indices->size() / 3));
  EXPECT_EQ(m.xy.size(), static_cast<std::size_t>(6 * m.triangoli));
  EXPECT_EQ(m.uv.size(), m.xy.size());
  // No triangle straddles the seam across the whole width.
  EXPECT_LT(triangoloPiuLargo(m), m.dimensione.width() / 4);
  for (std::size_t i = 0; i < m.xy.size(); i += 2) {
    EXPECT_GE(m.xy[i], 0);
    EXPECT_LE(m.xy[i], m.dimensione.width() + 1e-3);
  }
  // Texture positions are in texture pixels.
  for (std::size_t i = 0; i < m.uv.size(); i += 2) EXPECT_LE(m.uv[i], 64);
}

TEST(ArtoSteso, ConeStretchesItsHeightByItsSlant) {
  const OrdineDiStesura o = ordineDelTubo(tuboDiProva({0, 0, 1}, {0, 0, 0}, 10, 1, 4), 2);
  const double dh = o.anelli.back().altezza - o.anelli.front().altezza;
  const double s = (o.anelli.back().raggio() - o.anelli.front().raggio()) / dh;
  EXPECT_NEAR(s, 0.3, 0.01);
  const MagliaStesa m = stendiSuOrdine(o);
  // The rows within the end rings span 9.5 units.
  EXPECT_NEAR(m.dimensione.height(), 9.5 * std::sqrt(1 + s * s) * 2 * 40, 1e-2);
}

TEST(ArtoSteso, LongerSideKeptTo4096ByDroppingTheScale) {
  // A limb 250 cm round and 50 cm along between its rings: 10000 x 2000 pixels at 40.
  const double giro = 250;
  const TuboDiProva t = tuboDiProva({0, 1, 0}, {0, 0, 0}, 60, giro / (2 * std::numbers::pi),
                                    giro / (2 * std::numbers::pi), 256, 61);
  const std::vector<AnelloArto> anelli{{-25, giro}, {25, giro}};
  const MagliaStesa m =
      stendiArtoInPiano(anelli, AsseArto{}, t.indices, t.positions, t.uvs, QSizeF(10, 10), 25, 1, -25);
  EXPECT_NEAR(m.dimensione.width(), 4096, 1e-6);
  EXPECT_NEAR(m.pxPerCm, 16.384, 16.384 * 0.005);
  // Both sides scaled by the one factor: the length stays 50 cm.
  EXPECT_NEAR(m.dimensione.height(), 2000 * m.pxPerCm / 40, 1e-3);
  EXPECT_NEAR(m.dimensione.height(), 819, 819 * 0.005);
  EXPECT_NEAR(m.dimensioneCm().width(), 250, 250 * 0.005);
  EXPECT_NEAR(m.dimensioneCm().height(), 50, 1e-4);
}

TEST(ArtoSteso, NothingToUnrollGivesTheEmptyResult) {
  const TuboDiProva t = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 1, 1);
  const std::vector<AnelloArto> anelli{{-4, 6}, {4, 6}};
  const QSizeF tex(8, 8);
  const auto stesa = [&](const std::vector<AnelloArto>& a, double cm, const std::vector<float>& uv) {
    return stendiArtoInPiano(a, AsseArto{}, t.indices, t.positions, uv, tex, 4, cm, -4);
  };
  EXPECT_EQ(stesa({anelli[0]}, 1, t.uvs).triangoli, 0);
  EXPECT_EQ(stesa(anelli, 0, t.uvs).triangoli, 0);
  const MagliaStesa vuota = stesa(anelli, -1, t.uvs);
  EXPECT_EQ(vuota.triangoli, 0);
  EXPECT_TRUE(vuota.xy.empty());
  EXPECT_DOUBLE_EQ(vuota.pxPerCm, 40);
  EXPECT_EQ(vuota.dimensioneCm(), QSizeF(0, 0));
  // Without uvs every texture position is (0, 0); uvs for half the vertices lose the
  // triangles of the other half.
  const MagliaStesa senzaUv = stesa(anelli, 1, {});
  const MagliaStesa tutti = stesa(anelli, 1, t.uvs);
  EXPECT_EQ(senzaUv.triangoli, tutti.triangoli);
  for (const float v : senzaUv.uv) EXPECT_EQ(v, 0);
  const std::vector<float> meta(t.uvs.begin(), t.uvs.begin() + static_cast<std::ptrdiff_t>(t.uvs.size() / 2));
  const MagliaStesa parte = stesa(anelli, 1, meta);
  EXPECT_GT(parte.triangoli, 0);
  EXPECT_LT(parte.triangoli, tutti.triangoli);
  EXPECT_EQ(stendiSuOrdine(OrdineDiStesura{}).triangoli, 0);
}

TEST(ArtoSteso, DrawnWithTheSkinOrInTheBareSkinTone) {
  const MagliaStesa m = stendiSuOrdine(ordineDelTubo(tuboDiProva({0, 1, 0}, {0, 0, 0}, 4, 0.5, 0.5)));
  const auto nuda = disegnaArtoSteso(m, std::nullopt);
  ASSERT_TRUE(nuda);
  EXPECT_EQ(nuda->size(), QSize(int(std::ceil(m.dimensione.width())), int(std::ceil(m.dimensione.height()))));
  EXPECT_EQ(nuda->pixel(nuda->width() / 2, nuda->height() / 2), 0xFFF2E7DEu);
  QImage pelle(64, 32, QImage::Format_ARGB32_Premultiplied);
  pelle.fill(QColor(0, 0, 255));
  const auto blu = disegnaArtoSteso(m, pelle);
  ASSERT_TRUE(blu);
  EXPECT_EQ(blu->pixel(blu->width() / 2, blu->height() / 2), 0xFF0000FFu);
  EXPECT_FALSE(disegnaArtoSteso(MagliaStesa{}, pelle));
  MagliaStesa sottile = m;
  sottile.dimensione.setHeight(1);
  EXPECT_FALSE(disegnaArtoSteso(sottile, std::nullopt));
}

TEST(ArtoSteso, TheDrawingIsClearWhereTheFlattenedConeDoesNotReach) {
  // A cone flattens to a strip narrower at one end: beside the narrow end the picture stays
  // clear, and every other pixel is the skin tone (the triangles are drawn without edge blending).
  const MagliaStesa m = stendiSuOrdine(ordineDelTubo(tuboDiProva({0, 0, 1}, {0, 0, 0}, 10, 1, 3)));
  const auto nuda = disegnaArtoSteso(m, std::nullopt);
  ASSERT_TRUE(nuda);
  int chiari = 0;
  int altri = 0;
  for (int y = 0; y < nuda->height(); ++y) {
    for (int x = 0; x < nuda->width(); ++x) {
      const QRgb p = nuda->pixel(x, y);
      chiari += p == 0;
      altri += p != 0 && p != 0xFFF2E7DEu;
    }
  }
  EXPECT_GT(chiari, nuda->width()) << "the corners beside the narrow end";
  EXPECT_EQ(altri, 0);
}

TEST(ArtoSteso, RadiusBetweenRingsIsLinearAndHeldBeyondThem) {
  const double g = 2 * std::numbers::pi;
  const std::vector<AnelloArto> anelli{{0, g}, {2, 3 * g}, {2, 9 * g}, {4, 3 * g}};
  EXPECT_DOUBLE_EQ(arto::raggioAllAltezza({}, 1), 0);
  EXPECT_DOUBLE_EQ(arto::raggioAllAltezza(anelli, -5), 1);
  EXPECT_DOUBLE_EQ(arto::raggioAllAltezza(anelli, 1), 2);
  EXPECT_DOUBLE_EQ(arto::raggioAllAltezza(anelli, 9), 3);
  // Two rings at one height: the first pair that holds the height wins.
  EXPECT_DOUBLE_EQ(arto::raggioAllAltezza(anelli, 2), 3);
  EXPECT_DOUBLE_EQ(arto::raggioAllAltezza(anelli, 3), 6);
}

}  // namespace
}  // namespace orv
