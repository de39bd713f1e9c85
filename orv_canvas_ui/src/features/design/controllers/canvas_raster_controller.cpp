#include "orv_canvas_ui/src/features/design/controllers/canvas_raster_controller.h"

#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_host.h"
#include "orv_design_core/src/painter_rules/wet_stroke_flow_buffer.h"

namespace orv::ui {

CanvasRasterController::CanvasRasterController() : _wetFlowBuffer(std::make_shared<WetStrokeFlowBuffer>()) {}
CanvasRasterController::~CanvasRasterController() = default;

void CanvasRasterController::_disposeFields() {
  _scalaFineValore.dispose();
  _canvasRepaintTick->dispose();
  _canvasStackTick->dispose();
  _liveInkTick.dispose();
  _layerThumbTimer.cancel();
  _scalaTimer.cancel();
  _bakeBackoffTimer.cancel();
  _hudTimer.cancel();
  _historyLogTimer.cancel();
  _quickShapeHoldTimer.cancel();
}

}  // namespace orv::ui
