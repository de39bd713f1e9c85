#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"

namespace orv::ui {
namespace {

// An editor whose history holds `steps` callback steps, each undo counted.
struct Rewind {
  ManualTimerService timers{1'000'000'000};
  RecordingHaptics haptics;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .haptics = &haptics}};
  DesignScreenCronologia cronologia{state};
  int undone = 0;
  std::vector<std::int64_t> undoneAt;

  explicit Rewind(int steps) {
    for (int i = 0; i < steps; ++i) {
      DesignScreenLayersMgmt(state)._commitHistory(
          [this] {
            ++undone;
            undoneAt.push_back((timers.nowMicros() - 1'000'000'000) / 1000);
          },
          [] {});
    }
  }
  // Fingers 1 and 2 down at (0,0) and (100,0), as the pointer pipeline leaves them.
  void twoFingersDown() {
    state._activePointerIds = {1, 2};
    state._clusterMaxFingers = 2;
    state._clusterStartPositions = {{1, QPointF(0, 0)}, {2, QPointF(100, 0)}};
    state._pointerViewportPositions = state._clusterStartPositions;
    cronologia._armaIndietroVeloce();
  }
  void advanceMs(int ms) { timers.advance(std::int64_t{ms} * 1000); }
};

TEST(DesignScreenCronologia, AOneSecondHoldUndoesAt550And690And830And970) {
  Rewind r(10);
  r.twoFingersDown();
  r.advanceMs(1000);
  EXPECT_EQ(r.undoneAt, (std::vector<std::int64_t>{550, 690, 830, 970}));
  EXPECT_EQ(r.haptics.impacts, std::vector{HapticImpact::medium});
  // The lift stops it, reports that it ran, and undoes nothing more.
  EXPECT_TRUE(r.cronologia._fermaIndietroVeloce(true));
  r.advanceMs(1000);
  EXPECT_EQ(r.undone, 4);
  EXPECT_FALSE(r.state._statoCronologia.veloceInCorso);
}

TEST(DesignScreenCronologia, AShortHoldUndoesNothingAndTheFlagWaitsForTheLastLift) {
  Rewind r(10);
  r.twoFingersDown();
  r.advanceMs(500);
  EXPECT_FALSE(r.cronologia._fermaIndietroVeloce(true));
  r.advanceMs(500);
  EXPECT_EQ(r.undone, 0);

  r.twoFingersDown();
  r.advanceMs(600);
  EXPECT_TRUE(r.cronologia._fermaIndietroVeloce(false));  // one finger still down
  EXPECT_TRUE(r.state._statoCronologia.veloceInCorso);
  EXPECT_TRUE(r.cronologia._fermaIndietroVeloce(true));
  EXPECT_FALSE(r.state._statoCronologia.veloceInCorso);
}

TEST(DesignScreenCronologia, EachFailingCheckStopsTheRewindAtTheNextTick) {
  struct Case {
    const char* what;
    std::function<void(DesignScreenState&)> spoil;
  };
  const Case cases[] = {
      {"a finger moved 14 px",
       [](DesignScreenState& s) { s._pointerViewportPositions[2] = QPointF(114, 0); }},
      {"a third finger",
       [](DesignScreenState& s) {
         s._activePointerIds.push_back(3);
         s._clusterMaxFingers = 3;
       }},
      {"a stroke went live", [](DesignScreenState& s) { s._liveStroke = std::make_shared<DrawStroke>(); }},
      {"the canvas moved", [](DesignScreenState& s) { s._clusterMovedView = true; }},
      {"an object pinch", [](DesignScreenState& s) { s._clusterPinchedObject = true; }},
  };
  for (const Case& c : cases) {
    Rewind r(10);
    r.twoFingersDown();
    r.advanceMs(600);
    ASSERT_EQ(r.undone, 1) << c.what;
    c.spoil(r.state);
    r.advanceMs(1000);
    EXPECT_EQ(r.undone, 1) << c.what;
    EXPECT_FALSE(r.state._statoCronologia.timerVeloce.isActive()) << c.what;
  }
  // 13.9 px still holds.
  Rewind r(10);
  r.twoFingersDown();
  r.state._pointerViewportPositions[2] = QPointF(113.9, 0);
  r.advanceMs(700);
  EXPECT_EQ(r.undone, 2);

  // The last step goes, then the rewind stops.
  Rewind last(1);
  last.twoFingersDown();
  last.advanceMs(2000);
  EXPECT_EQ(last.undone, 1);
  EXPECT_FALSE(last.state._statoCronologia.timerVeloce.isActive());
}

TEST(DesignScreenCronologia, LimitUpdatesAreThrottledAndMemoryPressureFloorsThem) {
  Rewind r(0);
  r.cronologia._aggiornaPassiTenuti();
  const int raised = r.state._history.limite();
  EXPECT_GT(raised, 48);
  r.cronologia._passiAlMinimoPerLaMemoria();
  EXPECT_EQ(r.state._history.limite(), 48);
  r.advanceMs(1000);
  r.cronologia._aggiornaPassiTenuti();
  EXPECT_EQ(r.state._history.limite(), 48);  // within 2 s of the warning
  r.cronologia._aggiornaPassiTenuti(true);
  EXPECT_EQ(r.state._history.limite(), raised);
  r.cronologia._passiAlMinimoPerLaMemoria();
  r.advanceMs(2000);
  r.cronologia._aggiornaPassiTenuti();
  EXPECT_EQ(r.state._history.limite(), raised);
}

}  // namespace
}  // namespace orv::ui
