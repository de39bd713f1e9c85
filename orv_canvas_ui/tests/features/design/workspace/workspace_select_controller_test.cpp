#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_select_controller.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"

namespace orv::ui {
namespace {

TEST(WorkspaceSelectController, EachModeCallsItsBridgeCommands) {
  struct Case {
    const char* mode;
    bool vertical, horizontal;
    QStringList calls;
  } const cases[] = {
      {"oval", false, false, {"enterUniversalSelect", "setSelectRasterMode:oval"}},
      {"sym_v", false, false, {"vertical"}},
      {"sym_both", false, false, {"vertical", "horizontal"}},
      {"sym_both", true, false, {"horizontal"}},
      {"sym_both", true, true, {}},
      {"sym_off", true, true, {"clear"}},
      {"sym_prospettiva", false, false, {"perspective"}},
      {"sideways", false, false, {}},
  };
  for (const Case& c : cases) {
    ProviderContainer container({canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})});
    RecordingHaptics haptics;
    UnifiedCanvasWorkspaceState state(container, {.haptics = &haptics});
    const auto bridge = container.read(designScreenBridgeProvider);
    QStringList calls;
    const auto record = [&calls](const char* name) {
      return [&calls, name] { calls << QString::fromLatin1(name); };
    };
    bridge->enterUniversalSelect = record("enterUniversalSelect");
    bridge->setSelectRasterMode = [&calls](const QString& mode) { calls << "setSelectRasterMode:" + mode; };
    bridge->toggleSymmetryVertical = record("vertical");
    bridge->toggleSymmetryHorizontal = record("horizontal");
    bridge->clearSymmetry = record("clear");
    bridge->togglePerspective = record("perspective");
    bridge->symmetryVertical = c.vertical;
    bridge->symmetryHorizontal = c.horizontal;
    WorkspaceSelectController(state)._applySelectMode(QString::fromLatin1(c.mode));
    EXPECT_EQ(calls, c.calls) << c.mode << c.vertical << c.horizontal;
    EXPECT_EQ(haptics.impacts.size(), 1u);
  }
}

}  // namespace
}  // namespace orv::ui
