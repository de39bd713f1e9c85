#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"

namespace orv::ui {

const NotifierProvider<WorkspaceGestureBindingsNotifier> workspaceGestureBindingsProvider([](ProviderRef&) {
  return std::make_shared<WorkspaceGestureBindingsNotifier>();
});

}  // namespace orv::ui
