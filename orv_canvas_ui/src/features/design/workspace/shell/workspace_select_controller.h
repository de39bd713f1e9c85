#pragma once

// The workspace's side of the left toolbar's mode chips: each selection or symmetry mode
// becomes the bridge commands the editor registered for it.

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>

#include "platform/src/base/widget_key.h"

#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"

namespace orv::ui {

class WorkspaceSelectController {
 public:
  explicit WorkspaceSelectController(UnifiedCanvasWorkspaceState& state) : s_(state) {}

  // "rectangle", "oval", "freehand", "wand" or a symmetry mode "sym_…"; other modes call
  // nothing. Each command only when the editor registered it.
  void _applySelectMode(const QString& mode);
  // Shows the movable stencil tool popup beside `anchor`, on its "on the body" tab with
  // `sulCorpo`; a second call with an anchor closes it, a call without one (the on-body
  // command) always opens it afresh.
  void _apriStrumentoStencil(const std::shared_ptr<WidgetKey>& anchor, bool sulCorpo = false);
  // A picture chosen with the platform's file dialog becomes a reference item and a new
  // draft layer of the mounted editor; nothing when none was chosen or the workspace went.
  QCoro::Task<> _pickReferenceImage();

 private:
  UnifiedCanvasWorkspaceState& s_;
};

}  // namespace orv::ui
