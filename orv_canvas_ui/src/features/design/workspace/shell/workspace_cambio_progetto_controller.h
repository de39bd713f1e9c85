#pragma once

// The workspace's entry point for opening a project in place.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"

namespace orv::ui {

class WorkspaceCambioProgettoController {
 public:
  explicit WorkspaceCambioProgettoController(UnifiedCanvasWorkspaceState& state) : s_(state) {}

  QCoro::Task<EsitoCambioProgetto> _apriProgettoInPosto(RichiestaAperturaProgetto richiesta);
  // The mounted project saved, taken down and mounted again with fresh session providers, as
  // a switch to another project does (`bozzaInUso`: the draft the editor saves to, which a new
  // project's record does not name yet); with nothing mounted only the providers start again.
  QCoro::Task<EsitoCambioProgetto> _rimontaInPosto(std::optional<QString> bozzaInUso);

 private:
  CambioProgettoInPosto& switcher();
  QCoro::Task<EsitoCambioProgetto> corri(RichiestaAperturaProgetto richiesta);
  UnifiedCanvasWorkspaceState& s_;
};

}  // namespace orv::ui
