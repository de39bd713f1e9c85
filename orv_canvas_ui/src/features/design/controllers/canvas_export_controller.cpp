#include "orv_canvas_ui/src/features/design/controllers/canvas_export_controller.h"

namespace orv::ui {

AnimationController& CanvasExportController::_contourBlinkCtrl() {
  if (!contourBlinkCtrl_)
    contourBlinkCtrl_ = std::make_unique<AnimationController>(_timers(), kContourBlinkMicros);
  return *contourBlinkCtrl_;
}

void CanvasExportController::_disposeFields() {
  if (contourBlinkCtrl_) contourBlinkCtrl_->dispose();
  _fotoProSession.dispose();
  _photoZonePoint.dispose();
  _ritoccoSession.dispose();
  _stencilManoSession.dispose();
  _pixelPreview->dispose();
  _statoSecchiello.dispose();
  _riferimentoTimer.cancel();
  _statoRiferimento.dispose();
  _statoFiltri.dispose();
  _statoCronologia.dispose();
  _statoSfumature.dispose();
  _sheetSizeRequest.dispose();
}

}  // namespace orv::ui
