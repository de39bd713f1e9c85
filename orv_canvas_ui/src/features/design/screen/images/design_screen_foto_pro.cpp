#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"

namespace orv::ui {

bool DesignScreenFotoPro::_fotoProComEraGiu(const PointerEvent&, QPointF) {
  // The compare touch shows the photo as it was once the panel draws its preview.
  return false;
}

bool DesignScreenFotoPro::_pannelloFotoTieneLaSelezione() const {
  return s_._fotoProSession.aperta && CanvasStateAccessors(s_)._tool() == DrawTool::select &&
         s_._activePointerIds.size() < 2;
}

}  // namespace orv::ui
