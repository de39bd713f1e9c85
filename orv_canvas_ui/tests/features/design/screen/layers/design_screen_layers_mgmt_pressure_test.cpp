#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;

PointerEvent pen(double x, double pressure, std::int64_t us, int pointer = 1) {
  PointerEvent e;
  e.pointer = pointer;
  e.kind = PointerDeviceKind::stylus;
  e.position = QPointF(x, 0);
  e.pressure = pressure;
  e.timeStampUs = us;
  return e;
}

TEST(DesignScreenLayersMgmtPressure, LiftOffAtZeroKeepsTheLastMovesPressure) {
  StrokeEditor e;
  DesignScreenLayersMgmt mgmt(e.state);
  mgmt._pointerPressure(pen(0, 0.3, 0), PointerPhase::down);
  const double moved = mgmt._pointerPressure(pen(5, 0.7, 10'000), PointerPhase::move);
  EXPECT_EQ(mgmt._pointerPressure(pen(5, 0, 20'000), PointerPhase::up), moved);
  // Reported pressure, or another pointer: computed as any event.
  EXPECT_NE(mgmt._pointerPressure(pen(5, 0, 20'000, 2), PointerPhase::up), moved);
  const double up = mgmt._pointerPressure(pen(5, 0.2, 20'000), PointerPhase::up);
  EXPECT_LT(up, moved);
}

TEST(DesignScreenLayersMgmtPressure, SpeedWeightScalesByTipSpeedForPenBrushesOnly) {
  StrokeEditor e;
  e.a._brushId(QStringLiteral("vector.classic"));
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  DesignScreenLayersMgmt mgmt(e.state);
  const double still = mgmt._pointerPressure(pen(0, 0.2, 0), PointerPhase::down);
  // 1500 px in 0.1 s is 15000 px/s; smoothed, the first move's speed is 4500 px/s.
  base.impostaVelocitaSpessore(QStringLiteral("vector.classic"), 1.0);
  const double fast = mgmt._pointerPressure(pen(1500, 0.2, 100'000), PointerPhase::move);
  base.impostaVelocitaSpessore(QStringLiteral("vector.classic"), std::nullopt);
  EXPECT_NEAR(fast, std::min(1.0, still * 2), 1e-9);

  base.impostaVelocitaSpessore(QStringLiteral("vector.classic"), 1.0);
  e.a._tool(DrawTool::eraser);
  mgmt._pointerPressure(pen(0, 0.2, 200'000), PointerPhase::down);
  const double erasing = mgmt._pointerPressure(pen(1500, 0.2, 300'000), PointerPhase::move);
  base.impostaVelocitaSpessore(QStringLiteral("vector.classic"), std::nullopt);
  EXPECT_NEAR(erasing, still, 1e-9);
}

TEST(DesignScreenLayersMgmtPressure, TipSpeedStartsAtZeroAndDecaysGeometrically) {
  StrokeEditor e;
  DesignScreenLayersMgmt mgmt(e.state);
  EXPECT_EQ(mgmt._velocitaDellaPunta(pen(0, 0.5, 0), PointerPhase::down), 0);
  EXPECT_NEAR(mgmt._velocitaDellaPunta(pen(10, 0.5, 10'000), PointerPhase::move), 0.3 * 1000, 1e-9);
  EXPECT_NEAR(mgmt._velocitaDellaPunta(pen(10, 0.5, 20'000), PointerPhase::move), 0.7 * 300, 1e-9);
  EXPECT_NEAR(mgmt._velocitaDellaPunta(pen(10, 0.5, 20'000), PointerPhase::move), 0.7 * 300, 1e-9);
}

TEST(DesignScreenLayersMgmtPressure, WeightFormula) {
  struct Case {
    double p1, v, s, t, a, expected;
  };
  for (const Case c :
       {Case{0.4, 0, 3000, 0, 1, 0.4}, Case{0.4, 1, 1500, 0, 0, 0.8}, Case{0.7, 1, 9000, 0, 0, 1.0},
        Case{0.4, -1, 1500, 0, 0, 0.0}, Case{0.4, 0, 0, 1, 0.5, 0.6}}) {
    EXPECT_NEAR(pressioneConVelocitaEInclinazione(c.p1, c.v, c.s, c.t, c.a), c.expected, 1e-12);
  }
}

}  // namespace
}  // namespace orv::ui
