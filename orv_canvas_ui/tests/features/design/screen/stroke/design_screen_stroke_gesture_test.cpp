#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(DesignScreenStrokeGesture, ExportTierFollowsTheShorterSideAndThePen) {
  const struct {
    QSizeF screen;
    bool stylus;
    DeviceExportTier tier;
  } cases[] = {
      {{1280, 720}, false, DeviceExportTier::tablet}, {{1280, 719}, false, DeviceExportTier::phone},
      {{600, 1000}, true, DeviceExportTier::premium}, {{599, 1000}, true, DeviceExportTier::phone},
      {{800, 900}, true, DeviceExportTier::premium},  {{800, 900}, false, DeviceExportTier::tablet},
  };
  for (const auto& c : cases) {
    DesignScreenState state{DesignScreenServices{}};
    EXPECT_EQ(state._exportTierOrDefault(), DeviceExportTier::tablet);  // before the first layout
    state._stylusSeen = c.stylus;
    DesignScreenStrokeGesture(state)._refreshExportTier(c.screen);
    EXPECT_EQ(state._deviceExportTier, c.tier)
        << c.screen.width() << "x" << c.screen.height() << " " << c.stylus;
  }
}

}  // namespace
}  // namespace orv::ui
