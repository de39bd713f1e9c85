#include "orv_canvas_ui/src/features/design/controllers/canvas_chrome_controller.h"

namespace orv::ui {

void CanvasChromeController::_disposeFields() {
  _guideProspettiva.dispose();
  _hoverCursor.dispose();
  _imageWarpGrigliaNotifier.dispose();
  _zonaDellaSelezione.dispose();
  _modellingBrushCircle.dispose();
  _overlayRepaintTick.dispose();
  _sharpInkShown.dispose();
  _layerRepaintTick.dispose();
  _sharpInkTimer.cancel();
}

}  // namespace orv::ui
