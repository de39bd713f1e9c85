#include "orv_canvas_ui/src/features/design/workspace/toolbar/panel_slide.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

constexpr std::int64_t kMs = 1000;

TEST(PanelSlide, TurnedRoundHalfWayItTakesHalfTheTimeBack) {
  ManualTimerService timers;
  int moves = 0;
  PanelSlide slide(timers, 200 * kMs, [&] { ++moves; });
  slide.shut();
  EXPECT_FALSE(slide.moving()) << "a shut panel has nowhere to go";
  slide.open();
  timers.advance(100 * kMs);
  // Steps come about sixty times a second.
  EXPECT_NEAR(slide.value(), 0.5, 0.1);
  EXPECT_NEAR(slide.factor(), 0.875, 0.1);
  slide.shut();
  timers.advance(60 * kMs);
  EXPECT_GT(slide.value(), 0);
  timers.advance(80 * kMs);
  EXPECT_EQ(slide.value(), 0);
  EXPECT_FALSE(slide.moving());
  EXPECT_GT(moves, 5);
  slide.openNow();
  EXPECT_EQ(slide.factor(), 1);
  EXPECT_DOUBLE_EQ(easeOutCubic(0.5), 0.875);
}

}  // namespace
}  // namespace orv::ui
