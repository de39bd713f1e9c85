#pragma once

// The workspace's side of the left toolbar's mode chips: each selection or symmetry mode
// becomes the bridge commands the editor registered for it.

#include <QString>

#include "orv_canvas_ui/src/features/design/workspace/unified_canvas_workspace_state.h"

namespace orv::ui {

class WorkspaceSelectController {
 public:
  explicit WorkspaceSelectController(UnifiedCanvasWorkspaceState& state) : s_(state) {}

  // "rectangle", "oval", "freehand", "wand" or a symmetry mode "sym_…"; other modes call
  // nothing. Each command only when the editor registered it.
  void _applySelectMode(const QString& mode);

 private:
  UnifiedCanvasWorkspaceState& s_;
};

}  // namespace orv::ui
