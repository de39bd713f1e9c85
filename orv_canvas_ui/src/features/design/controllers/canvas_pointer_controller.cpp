#include "orv_canvas_ui/src/features/design/controllers/canvas_pointer_controller.h"

namespace orv::ui {

void CanvasPointerController::_disposeFields() {
  _penRestTimer.cancel();
  if (_menuMatita) _menuMatita->deleteLater();
  _menuMatita = nullptr;
}

}  // namespace orv::ui
