#include "orv_canvas_ui/src/features/design/workspace/bridge/craft_radial_menu_state.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

const NotifierProvider<CraftRadialMenuNotifier> craftRadialMenuProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<CraftRadialMenuNotifier>();
});

}  // namespace orv::ui
