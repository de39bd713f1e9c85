#include "orv_canvas_ui/src/features/design/workspace/genera/genera_panel_aperto.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

const NotifierProvider<StateNotifier<bool>> generaPanelApertoProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<StateNotifier<bool>>(false);
});

}  // namespace orv::ui
