#include "orv_design_core/src/corpo/geometria_metro.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_design_core/tests/corpo/tubi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

TEST(GeometriaMetro, ClosedTubeGives48CircularSections) {
  const double r = 2;
  const TuboDiProva t = tuboDiProva(unitario({-0.4, 0.3, 0.8}), {2, 0, -1}, 20, r, r);
  const GeometriaMetro g = testing::waitTask(geometriaMetroFuoriDalFilo(t.positions, t.indices));
  ASSERT_EQ(g.sezioni.size(), 48u);
  for (const SezioneMetro& s : g.sezioni) {
    EXPECT_NEAR(s.giro, 2 * std::numbers::pi * r, 0.01);
    EXPECT_NEAR(s.larghezza, 2 * r, 0.01);
    ASSERT_EQ(s.anello.size(), 192u);
    const Vettore3 c = g.puntoDellAsse(s.altezza);
    for (std::size_t i = 0; i < 192; i += 3) {
      const Vettore3 q{s.anello[i] - c[0], s.anello[i + 1] - c[1], s.anello[i + 2] - c[2]};
      EXPECT_NEAR(std::sqrt(arto::scalare(q, q)), r, 0.01);
      EXPECT_NEAR(arto::scalare(q, g.asse.direzione), 0, 1e-4);  // in the section's plane
    }
  }
  EXPECT_NEAR(g.lunghezzaFino(47), g.sezioni.back().altezza - g.sezioni.front().altezza, 1e-9);
  EXPECT_DOUBLE_EQ(g.lunghezzaFino(1000), g.lunghezzaFino(47));
}

TEST(GeometriaMetro, OpenOrFlatCutsAreDropped) {
  // Three quarters of a tube round (girth 1.5πr, over twice its width 2r) hit about 48
  // of the 64 bins and are dropped; seven eighths hit 56 and stay.
  const TuboDiProva tubo = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 1, 1, 64, 11);
  const auto parte = [&](std::size_t colonne) {
    std::vector<std::int32_t> idx;
    for (std::size_t i = 0; i < tubo.indices.size(); i += 6)
      if ((i / 6) % 64 < colonne)
        idx.insert(idx.end(), tubo.indices.begin() + long(i), tubo.indices.begin() + long(i) + 6);
    return geometriaMetro(tubo.positions, idx);
  };
  EXPECT_TRUE(parte(48).vuota());
  EXPECT_EQ(parte(56).sezioni.size(), 48u);
  EXPECT_EQ(parte(64).sezioni.size(), 48u);
  const TuboDiProva piatto = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 1, 1, 2, 11);
  const GeometriaMetro g = geometriaMetro(piatto.positions, piatto.indices);
  EXPECT_TRUE(g.vuota());
  EXPECT_TRUE(g.sezioni.empty());
  EXPECT_EQ(g.base, 0);
  EXPECT_TRUE(geometriaMetro({}, {}).vuota());
}

TEST(GeometriaMetro, BaseIsTheEndAwayFromTheWidestSection) {
  // Widening along +y: the widest section is last, so the base is the first.
  const TuboDiProva su = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 1, 3);
  const GeometriaMetro a = geometriaMetro(su.positions, su.indices);
  EXPECT_EQ(a.largo, 47);
  EXPECT_EQ(a.base, 0);
  const TuboDiProva giu = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 3, 1);
  const GeometriaMetro b = geometriaMetro(giu.positions, giu.indices);
  EXPECT_EQ(b.largo, 0);
  EXPECT_EQ(b.base, 47);
}

GeometriaMetro dueSezioni(double base, double maniglia) {
  GeometriaMetro g;
  g.sezioni = {SezioneMetro{0, base, 1, {}}, SezioneMetro{10, maniglia, 1, {}}};
  return g;
}

TEST(GeometriaMetro, ScaleFromTheTapeReadings) {
  struct Caso {
    MisureMetro letture;
    std::int64_t maniglia;
    double cm, scarto;
    std::int64_t misure;
  };
  const GeometriaMetro g = dueSezioni(20, 30);
  for (const Caso& c :
       std::vector<Caso>{{{30, 45, {}}, 1, 1.5, 0, 2},
                         {{30, 48, {}}, 1, 1.55, 1.5, 2},
                         {{30, {}, {}}, 1, 1.5, 0, 1},
                         {{0, -4, 15}, 1, 1.5, 0, 1},    // the length 15 over 10 units
                         {{30, 45, 15}, 99, 1.5, 0, 3},  // the handle clamped to the last section
                         {{{}, 60, {}}, -3, 3, 0, 1},    // clamped to the base section
                         {{30, std::nan(""), {}}, 1, 1.5, 0, 1},
                         {{{}, {}, {}}, 1, 0, 0, 0}}) {
    const ScalaMetro s = scalaDalleMisure(g, c.maniglia, c.letture);
    EXPECT_NEAR(s.cmPerUnita, c.cm, 1e-12);
    EXPECT_NEAR(s.scarto, c.scarto, 1e-12);
    EXPECT_EQ(s.misure, c.misure);
  }
  // A section of no girth makes its reading unusable; an empty geometry gives nothing.
  EXPECT_EQ(scalaDalleMisure(dueSezioni(20, 0), 1, {30, 45, {}}).misure, 1);
  EXPECT_EQ(scalaDalleMisure(GeometriaMetro{}, 0, {30, 45, 15}).misure, 0);
}

}  // namespace
}  // namespace orv
