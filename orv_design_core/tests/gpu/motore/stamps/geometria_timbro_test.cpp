#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"

#include <gtest/gtest.h>

#include <numbers>

namespace orv {
namespace {

Timbro timbro(double pressione, double caso = 0.5) {
  return Timbro{10, 20, pressione, 0, 0, caso, 0.3, 0, 0.5};
}

TEST(GeometriaTimbro, KindsAndTheirNativeValues) {
  EXPECT_EQ(gpuBrushKindFromNativeValue(4), GpuBrushKind::eraser);
  EXPECT_EQ(gpuBrushKindFromNativeValue(15), GpuBrushKind::riempimento);
  EXPECT_EQ(gpuBrushKindFromNativeValue(22), GpuBrushKind::bagnato);
  EXPECT_FALSE(gpuBrushKindFromNativeValue(23));
  EXPECT_FALSE(gpuBrushKindFromNativeValue(-1));
  EXPECT_EQ(toString(GpuBrushKind::inchiostroSecco), "GpuBrushKind.inchiostroSecco");
}

TEST(GeometriaTimbro, TechnicalPenGrowsWithPressureByTheFormula) {
  ConfigPennello c;
  c.baseRadius = 10;
  const double r1 = GeometriaTimbro::di(timbro(1), c).raggio;
  const double r075 = GeometriaTimbro::di(timbro(0.75), c).raggio;
  EXPECT_DOUBLE_EQ(r1, 10 * 1.1);
  EXPECT_NEAR(r1 / r075, 1.1 / 0.8875, 1e-12);
}

TEST(GeometriaTimbro, JitterScatterAndMinimumSide) {
  ConfigPennello c;
  c.baseRadius = 10;
  c.angleJitter = 1;
  c.scatter = 0.5;
  c.sizeJitter = 0.5;
  const GeometriaTimbro g = GeometriaTimbro::di(timbro(0.5, 0.5), c);
  EXPECT_DOUBLE_EQ(g.angolo, 0);
  EXPECT_NE(g.centro, QPointF(10, 20));
  EXPECT_LT(g.raggio, 10 * (0.55 + 0.45 * 0.5));

  ConfigPennello pennino;
  pennino.kind = GpuBrushKind::pennino;
  pennino.baseRadius = 0.5;
  const GeometriaTimbro p = GeometriaTimbro::di(timbro(0.05), pennino);
  EXPECT_LT(p.raggio, 1);
  EXPECT_DOUBLE_EQ(p.riquadro().width(), 3);
  EXPECT_NEAR(p.angolo, std::numbers::pi / 6, 1e-12);
}

TEST(GeometriaTimbro, RoundLinerAgeingStopsAtTenYears) {
  ConfigPennello c;
  c.kind = GpuBrushKind::roundLiner;
  c.anni = 10;
  const double dieci = GeometriaTimbro::di(timbro(1), c).raggio;
  c.anni = 20;
  EXPECT_DOUBLE_EQ(GeometriaTimbro::di(timbro(1), c).raggio, dieci);
  c.anni = 0;
  EXPECT_LT(GeometriaTimbro::di(timbro(1), c).raggio, dieci);
}

TEST(GeometriaTimbro, WholePixelQuad) {
  GeometriaTimbro g;
  g.centro = QPointF(10.5, 10.5);
  g.raggio = 2.3;
  EXPECT_EQ(riquadroAPixelInteri(g.riquadro()), QRectF(8, 8, 5, 5));
}

}  // namespace
}  // namespace orv
