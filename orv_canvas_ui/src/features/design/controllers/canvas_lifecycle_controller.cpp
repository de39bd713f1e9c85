#include "orv_canvas_ui/src/features/design/controllers/canvas_lifecycle_controller.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {

void CanvasLifecycleController::initState() {
  if (metal::MetalCanvasController::nativoInterno() && !s_._metalCanvas)
    s_._metalCanvas = std::make_shared<metal::MetalCanvasController>();
  if (s_._transformListener == 0) {
    DesignScreenState& s = s_;
    s_._transformListener = s_._viewport().transformController().addListener([&s, alive = s_._aliveToken()] {
      if (alive) CanvasStateAccessors(s)._onCanvasTransformChanged();
    });
  }
  CanvasStateAccessors a(s_);
  a._navSection(DesignNavSection::editor);
  a._tool(DrawTool::pan);
}

void CanvasLifecycleController::dispose() {
  s_._killAlive();
  s_.CanvasWorkspaceController::_disposeFields();
  s_.CanvasToolController::_disposeFields();
  s_.CanvasRasterController::_disposeFields();
  s_.CanvasChromeController::_disposeFields();
  s_.CanvasExportController::_disposeFields();
  s_.CanvasPointerController::_disposeFields();
  s_._disposeLateFields();
}

}  // namespace orv::ui
