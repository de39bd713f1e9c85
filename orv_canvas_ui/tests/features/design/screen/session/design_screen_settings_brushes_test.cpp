#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QTest>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_design_core/src/brush_registry.h"
#include "orv_design_core/src/design_brush_factory.h"

namespace orv::ui {
namespace {

// A caller that notes what it saw once its wait ended.
QCoro::Task<void> waitAndNote(DesignScreenState& state, std::vector<bool>& sawReady) {
  co_await DesignScreenSettingsBrushes(state)._initBrushRegistry();
  sawReady.push_back(BrushRegistryLoad::of(state)->ready.value());
}

TEST(DesignScreenSettingsBrushes, EveryCallerWaitsOnTheOneLoadAndALaterCallReturnsAtOnce) {
  FreshBrushFactory fresh;
  AppContainer app;
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  DesignScreenSettingsBrushes brushes(state);
  std::vector<bool> sawReady;
  QCoro::Task<void> first = waitAndNote(state, sawReady);
  QCoro::Task<void> second = waitAndNote(state, sawReady);
  EXPECT_FALSE(brushes._brushRegistryReady()) << "the tips are still being made";
  EXPECT_TRUE(sawReady.empty()) << "nobody goes on before the load has ended";
  QCoro::waitFor(first);
  QCoro::waitFor(second);
  EXPECT_EQ(sawReady, (std::vector<bool>{true, true}));
  EXPECT_TRUE(state._penUsesMachineSamplerFlag);
  EXPECT_TRUE(BrushRegistry::instance().byId(QStringLiteral("vector.classic")));

  QCoro::Task<void> later = brushes._initBrushRegistry();
  EXPECT_TRUE(later.isReady());
}

TEST(DesignScreenSettingsBrushes, TheEndOfTheLoadGivesTheClassicOrNeedlePenTheNeedleOfThePen) {
  const struct {
    const char* name;
    const char* brush;
    bool hostPrefersNeedle;
    TattooNeedlePreset needle;
    const char* brushAfter;  // none: unchanged, the pen's switches and geometry too
    double stabilisation;
    double minDistancePx;
  } cases[] = {
      {"classic pen", "vector.classic", true, TattooNeedlePreset::rl3, "pen.tip.rl3", 0.42, 1.0},
      {"another needle pen", "pen.tip.rs7", true, TattooNeedlePreset::rl3, "pen.tip.rl3", 0.42, 1.0},
      {"flat single needle", "vector.classic", true, TattooNeedlePreset::fl7, "pen.tip.fl7", 0.3, 0.85},
      {"a stamp brush", "stamp.inker", true, TattooNeedlePreset::rl3, nullptr, 0, 0},
      {"a host without the wish", "vector.classic", false, TattooNeedlePreset::rl3, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrushRegistryRestore restore;
    CanvasHostConfig host;
    host.chrome.preferNeedlePen = c.hostPrefersNeedle;
    AppContainer app(host);
    DesignScreenState state{DesignScreenServices{.container = &app.container}};
    CanvasStateAccessors a(state);
    a._brushId(QString::fromLatin1(c.brush));
    a._penWidth(2.8);
    state._penNeedlePreset = c.needle;
    state._pressureOn = true;
    state._penSpeedOpacity = true;
    state._penMinDistancePx = 1.6;
    QCoro::waitFor(DesignScreenSettingsBrushes(state)._initBrushRegistry());
    ASSERT_TRUE(DesignScreenSettingsBrushes(state)._brushRegistryReady());
    if (!c.brushAfter) {
      EXPECT_EQ(a._brushId(), QString::fromLatin1(c.brush));
      EXPECT_TRUE(state._pressureOn);
      EXPECT_TRUE(state._penSpeedOpacity);
      EXPECT_DOUBLE_EQ(a._penWidth(), 2.8);
      EXPECT_DOUBLE_EQ(state._penMinDistancePx, 1.6);
      continue;
    }
    EXPECT_EQ(a._brushId(), QString::fromLatin1(c.brushAfter));
    const StampBrushPtr pen = BrushRegistry::instance().byId(a._brushId());
    ASSERT_TRUE(pen && pen->tipImage) << "the needle's tip is made by the load";
    EXPECT_FALSE(state._pressureOn);
    EXPECT_FALSE(state._penSpeedOpacity);
    EXPECT_DOUBLE_EQ(a._penWidth(), 3);
    EXPECT_DOUBLE_EQ(a._penStabilization(), c.stabilisation);
    EXPECT_DOUBLE_EQ(state._penMinDistancePx, c.minDistancePx);
    EXPECT_TRUE(a._penUsesMachineSampler());
  }
}

TEST(DesignScreenSettingsBrushes, AnEditorGoneDuringTheLoadIsNeverMarkedReadyNorChanged) {
  FreshBrushFactory fresh;
  AppContainer app;
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  CanvasStateAccessors(state)._brushId(QStringLiteral("vector.classic"));
  QCoro::Task<void> load = DesignScreenSettingsBrushes(state)._initBrushRegistry();
  ASSERT_FALSE(load.isReady());
  state._killAlive();
  QCoro::waitFor(load);
  EXPECT_FALSE(BrushRegistryLoad::of(state)->ready.value());
  EXPECT_FALSE(state._penUsesMachineSamplerFlag);
  EXPECT_EQ(CanvasStateAccessors(state)._brushId(), QStringLiteral("vector.classic"));
}

TEST(DesignScreenSettingsBrushes, APenPressBeforeTheBrushesAreThereAsksForTheLoadAndGoesOn) {
  for (const DrawTool tool : {DrawTool::pen, DrawTool::pan}) {
    SCOPED_TRACE(static_cast<int>(tool));
    BrushRegistryRestore restore;
    testing::Canvas c;
    c.a._tool(tool);
    c.down(1, {300, 300}, PointerDeviceKind::stylus);
    const std::shared_ptr<BrushRegistryLoad> record = BrushRegistryLoad::of(c.state);
    EXPECT_EQ(record->load.has_value(), tool == DrawTool::pen);
    if (tool != DrawTool::pen) continue;
    EXPECT_TRUE(c.registered(1)) << "the press itself goes on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return record->ready.value(); }));
  }
}

}  // namespace
}  // namespace orv::ui
