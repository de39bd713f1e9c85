#include "orv_canvas_ui/src/features/design/controllers/canvas_export_controller.h"

namespace orv::ui {

void CanvasExportController::_disposeFields() {
  _fotoProSession.dispose();
  _photoZonePoint.dispose();
  _ritoccoSession.dispose();
  _stencilManoSession.dispose();
  _pixelPreview->dispose();
  _statoSecchiello.dispose();
  _statoRiferimento.dispose();
  _statoFiltri.dispose();
  _statoCronologia.dispose();
  _statoSfumature.dispose();
  _sheetSizeRequest.dispose();
}

}  // namespace orv::ui
