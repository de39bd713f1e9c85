#include "orv_canvas_ui/src/features/design/controllers/canvas_raster_controller.h"

namespace orv::ui {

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
