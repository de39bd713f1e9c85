#include "orv_canvas_ui/src/features/design/screen/design_screen_settings_brushes.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include "orv_design_core/src/brush_registry.h"

namespace orv::ui {
namespace {

TEST(DesignScreenSettingsBrushes, TheRegistryLoadsOnceAndTurnsOnThePenSampler) {
  DesignScreenState state{DesignScreenServices{}};
  EXPECT_FALSE(state._penUsesMachineSamplerFlag);
  QCoro::waitFor(DesignScreenSettingsBrushes(state)._loadBrushRegistryOnce());
  EXPECT_TRUE(state._penUsesMachineSamplerFlag);
  EXPECT_TRUE(BrushRegistry::instance().byId(QStringLiteral("vector.classic")));
  // Once per screen: a second call does not load again or touch the flag.
  state._penUsesMachineSamplerFlag = false;
  QCoro::waitFor(DesignScreenSettingsBrushes(state)._loadBrushRegistryOnce());
  EXPECT_FALSE(state._penUsesMachineSamplerFlag);
}

}  // namespace
}  // namespace orv::ui
