#include "orv_canvas_ui/src/features/design/workspace/bridge/editor_settings_state.h"

namespace orv::ui {

ToolState EditorSettingsState::_tool() const {
  if (readTool) return readTool();
  return ToolState::initial();
}

}  // namespace orv::ui
