#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

const NotifierProvider<DesignScreenBridgeNotifier> designScreenBridgeProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<DesignScreenBridgeNotifier>();
});

const NotifierProvider<UnifiedSelectionEpochNotifier> unifiedSelectionEpochProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<UnifiedSelectionEpochNotifier>();
});

}  // namespace orv::ui
