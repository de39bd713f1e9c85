#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

struct HudFixture {
  ManualTimerService timers{1'700'000'000'000'000};
  DesignScreenState state{[this] {
    DesignScreenServices services;
    services.timers = &timers;
    return services;
  }()};
  DesignScreenStrokeTuningHud hud{state};
};

// The registry's brush under `id` with a tip image while the test runs, then the one before.
struct TippedBrush {
  QString id;
  StampBrushPtr before;
  explicit TippedBrush(QString brushId) : id(std::move(brushId)), before(BrushRegistry::instance().byId(id)) {
    auto brush = std::make_shared<StampBrush>(before ? *before : StampBrush{});
    brush->id = id;
    brush->tipImage = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    brush->angleJitter = 0;
    BrushRegistry::instance().registerBrush(brush);
  }
  ~TippedBrush() {
    if (before) BrushRegistry::instance().registerBrush(before);
  }
  double jitter() const { return BrushRegistry::instance().byId(id)->angleJitter; }
};

TEST(DesignScreenStrokeTuningHud, TurningTheHudOnPollsTheEngineAndTurningItOffStopsAndClosesIt) {
  HudFixture f;
  f.state._techniqueLegacyHud = true;
  f.hud._strokeTuningHudSetEnabled(true);
  EXPECT_TRUE(CanvasStateAccessors(f.state)._strokeTuningHudEnabled());
  EXPECT_TRUE(f.state._strokeTuningHudPoll.isActive());
  f.timers.advance(3 * 450'000);  // no engine: the poll asks nothing and fails nothing
  EXPECT_TRUE(f.state._strokeTuningHudPoll.isActive());
  f.hud._strokeTuningHudSetEnabled(false);
  EXPECT_FALSE(CanvasStateAccessors(f.state)._strokeTuningHudEnabled());
  EXPECT_FALSE(f.state._strokeTuningHudPoll.isActive());
  EXPECT_FALSE(f.state._techniqueLegacyHud) << "the panel goes back to the technique evaluation";
}

TEST(DesignScreenStrokeTuningHud, APatchedTuningTurnsThePensNeedleStampByItsAngleJitter) {
  HudFixture f;
  TippedBrush pen(penBrushId(f.state._penNeedlePreset));
  struct Case {
    double jitter;
    double angle;
  };
  for (const Case c :
       {Case{0.5, std::numbers::pi / 2}, Case{3, std::numbers::pi}, Case{-1, 0}, Case{std::nan(""), 0}}) {
    f.hud._hudPatchLiveTuning([&](NeedleStrokeLiveTuning& t) { t.stampAngleJitter = c.jitter; });
    if (!std::isnan(c.jitter)) {
      EXPECT_EQ(f.state._needleLiveTuning.stampAngleJitter, c.jitter) << "the patch edits the live tuning";
    }
    EXPECT_DOUBLE_EQ(pen.jitter(), c.angle) << c.jitter;
  }
}

TEST(DesignScreenStrokeTuningHud, ChangedSettingsDropTheTuningsResolvedFromTheTable) {
  HudFixture f;
  f.state._resolvedLiveTunings.insert(QStringLiteral("sim:x"), NeedleStrokeLiveTuning{});
  f.hud._hudApplySettingsChanged();
  EXPECT_TRUE(f.state._resolvedLiveTunings.isEmpty());
}

TEST(DesignScreenStrokeTuningHud, TheLiveInputIsKeptOnlyWhileTheHudIsOnWithASpeedFromDepositsApart) {
  HudFixture f;
  f.hud._hudUpdateLiveInput({10, 10}, 0.5, 0.25);
  EXPECT_EQ(f.state._hudPressure, 0) << "the HUD is off";
  EXPECT_FALSE(f.state._hudLastPosition);
  CanvasStateAccessors(f.state)._strokeTuningHudEnabled(true);
  f.hud._hudUpdateLiveInput({10, 10}, 0.5, 0.25);
  EXPECT_EQ(f.state._hudPressure, 0.5);
  EXPECT_EQ(f.state._hudTilt, 0.25);
  EXPECT_EQ(f.state._hudSpeed, 0) << "one deposit gives no speed";
  f.timers.advance(10'000);
  f.hud._hudUpdateLiveInput({16, 18}, 0.7, 0.25);
  EXPECT_DOUBLE_EQ(f.state._hudSpeed, 1000);  // 10 px in 10 ms
  f.timers.advance(400);
  f.hud._hudUpdateLiveInput({116, 18}, 0.8, 0.25);
  EXPECT_DOUBLE_EQ(f.state._hudSpeed, 1000) << "deposits 0.4 ms apart keep the speed";
  EXPECT_EQ(f.state._hudPressure, 0.8);
  EXPECT_EQ(f.state._hudLastPosition, QPointF(116, 18));
}

TEST(DesignScreenRasterHud, ALabelShowsForOneAndAHalfSecondsAndANewOneStartsItsOwnTime) {
  HudFixture f;
  CanvasStateAccessors a(f.state);
  DesignScreenRaster raster(f.state);
  raster._showHud(QStringLiteral("A"));
  EXPECT_EQ(a._hudLabel(), QStringLiteral("A"));
  f.timers.advance(1'000'000);
  raster._showHud(QStringLiteral("B"));
  f.timers.advance(1'000'000);
  EXPECT_EQ(a._hudLabel(), QStringLiteral("B")) << "the first label's time does not clear the second";
  f.timers.advance(500'000);
  EXPECT_FALSE(a._hudLabel());
}

}  // namespace
}  // namespace orv::ui
