#pragma once

#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_canvas_ui/src/features/design/tool/tool_state.h"

namespace orv::ui {

// The notifier of the tool session; new sessions start from ToolState::initial().
class ToolController : public EditorSessionNotifier<ToolState> {
 public:
  explicit ToolController(FrameScheduler* scheduler)
      : EditorSessionNotifier<ToolState>(scheduler, ToolState::initial()) {}
};

}  // namespace orv::ui
