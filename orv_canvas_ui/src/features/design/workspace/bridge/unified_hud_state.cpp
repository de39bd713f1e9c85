#include "orv_canvas_ui/src/features/design/workspace/bridge/unified_hud_state.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

const NotifierProvider<UnifiedHudNotifier> unifiedHudProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<UnifiedHudNotifier>();
});

}  // namespace orv::ui
