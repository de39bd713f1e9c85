#include "orv_canvas_ui/src/features/design/workspace/workspace_section_state.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

const NotifierProvider<WorkspaceSectionNotifier> workspaceSectionProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<WorkspaceSectionNotifier>();
});

}  // namespace orv::ui
