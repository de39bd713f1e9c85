#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/geometria_di_cottura.h"

namespace orv::ui {
namespace {

TEST(CotturaMotoreUnicoLimiti, AreaLongSideAndSmallestSide) {
  struct Caso {
    QSizeF foglio;
    double scala;
    bool dentro;
  } casi[] = {
      {{4000, 3000}, 2, false},                           // 48,000,000 pixels
      {{4000, 3000}, 1, true},  {{7000, 100}, 1, false},  // long side over 6144
      {{6144, 100}, 1, true},   {{4096, 4096}, 1, true},  // exactly 16,777,216
      {{4097, 4096}, 1, false}, {{0.5, 100}, 1, false},
      {{100, 100}, 0, false},   {{100, 100}, std::nan(""), false},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(dentroILimitiDiCottura(c.foglio, c.scala), c.dentro)
        << c.foglio.width() << " x " << c.foglio.height() << " at " << c.scala;
}

TEST(CotturaMotoreUnicoLimiti, TheBakeGeometryUsesItsOwnScale) {
  const GeometriaDiCottura g(QSizeF(1000.4, 10000), 1.5);
  EXPECT_EQ(g.nativeWidth(), 1501);
  EXPECT_EQ(g.nativeHeight(), 8192);
  EXPECT_DOUBLE_EQ(g.scalaNativa(), 1.5);
  EXPECT_DOUBLE_EQ(g.devicePixelRatio(), 1.5);
  for (const auto& [dpr, scala] : {std::pair{1.0, 2.0}, {2.0, 2.6}, {3.0, 3.25}, {0.5, 2.0}})
    EXPECT_DOUBLE_EQ(scalaDellaTelaViva(QSizeF(10, 7000), dpr), scala) << dpr;
}

TEST(CotturaMotoreUnicoLimiti, OnlyVisibleLayersWithStrokesAndNoHostNoBake) {
  auto conTratto = std::make_shared<DesignLayer>();
  conTratto->id = "a";
  conTratto->strokes.push_back(std::make_shared<DrawStroke>());
  auto nascosto = std::make_shared<DesignLayer>(*conTratto);
  nascosto->id = "b";
  nascosto->visible = false;
  auto conMacchina = std::make_shared<DesignLayer>();
  conMacchina->id = "c";
  conMacchina->machineStrokes.push_back(
      std::make_shared<MachineStroke>(std::vector<MachineDot>{}, 0xFF000000u));
  auto vuoto = std::make_shared<DesignLayer>();
  const auto scelti = livelliDaCuocere({conTratto, nascosto, nullptr, vuoto, conMacchina});
  ASSERT_EQ(scelti.size(), 2u);
  EXPECT_EQ(scelti[0]->id, "a");
  EXPECT_EQ(scelti[1]->id, "c");

  ASSERT_FALSE(metal::MetalCanvasController::isSupported());
  auto task = cuociInchiostroColMotoreUnico(QSizeF(100, 100), {conTratto}, {}, 0, 1);
  EXPECT_FALSE(QCoro::waitFor(std::move(task)));
}

}  // namespace
}  // namespace orv::ui
