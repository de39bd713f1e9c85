#pragma once

#include "orv_canvas_ui/src/features/design/tool/tool_state.h"

namespace orv::ui {

// The tools whose strokes the GPU canvas draws.
inline bool drawToolUsesMetalInk(DrawTool tool) {
  return tool == DrawTool::pen || tool == DrawTool::symmetry || tool == DrawTool::machine;
}

}  // namespace orv::ui
