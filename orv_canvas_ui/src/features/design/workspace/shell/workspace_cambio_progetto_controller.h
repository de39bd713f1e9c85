#pragma once

// The workspace's entry point for opening a project in place.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"

namespace orv::ui {

class WorkspaceCambioProgettoController {
 public:
  explicit WorkspaceCambioProgettoController(UnifiedCanvasWorkspaceState& state) : s_(state) {}

  QCoro::Task<EsitoCambioProgetto> _apriProgettoInPosto(RichiestaAperturaProgetto richiesta);

 private:
  CambioProgettoInPosto& switcher();
  UnifiedCanvasWorkspaceState& s_;
};

}  // namespace orv::ui
