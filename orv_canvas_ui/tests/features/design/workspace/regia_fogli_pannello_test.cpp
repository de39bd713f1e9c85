#include "orv_canvas_ui/src/features/design/workspace/regia_fogli_pannello.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/bridge/craft_radial_menu_state.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {
namespace {

TEST(RegiaFogliPannello, AProjectSwitchDismissesTheOpenSheetAfterTheFrame) {
  ManualFrameScheduler frames;
  ProviderContainer container({frameSchedulerProvider.overrideWithValue(&frames),
                               canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})});
  // Resetting while nothing is held does nothing.
  container.invalidate(regiaFogliPannelloProvider);
  frames.pumpFrame();
  const auto regia = container.read(regiaFogliPannelloProvider);
  int removed = 0;
  bool active = true;
  regia->apri(QStringLiteral("misure"), {.attiva = [&] { return active; }, .rimuovi = [&] { ++removed; }});
  EXPECT_EQ(regia->stato(QStringLiteral("misure")), StatoFoglioPannello::aperto);
  container.invalidate(regiaFogliPannelloProvider);
  EXPECT_EQ(regia->stato(QStringLiteral("misure")), StatoFoglioPannello::congedato);
  EXPECT_FALSE(regia->aperto());
  EXPECT_EQ(removed, 0);
  frames.pumpFrame();
  EXPECT_EQ(removed, 1);
  EXPECT_NE(container.read(regiaFogliPannelloProvider), regia);
  EXPECT_EQ(statoFoglioPannelloName(StatoFoglioPannello::congedato),
            QStringLiteral("StatoFoglioPannello.congedato"));

  // A route no longer active by then is left alone.
  const auto next = container.read(regiaFogliPannelloProvider);
  next->apri(QStringLiteral("stima"), {.attiva = [&] { return active; }, .rimuovi = [&] { ++removed; }});
  next->congedaDopoIlFrame();
  active = false;
  frames.pumpFrame();
  EXPECT_EQ(removed, 1);
}

TEST(CraftRadialMenuState, StartsEmpty) {
  ProviderContainer container({canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})});
  EXPECT_EQ(container.read(craftRadialMenuProvider), CraftRadialMenuState{});
}

}  // namespace
}  // namespace orv::ui
