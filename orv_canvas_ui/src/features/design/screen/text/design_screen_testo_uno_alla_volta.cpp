#include "orv_canvas_ui/src/features/design/screen/text/design_screen_testo_uno_alla_volta.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"

namespace orv::ui {

void DesignScreenTestoUnoAllaVolta::_concludiTestoSelezionato() {
  if (!s_._editedText) return;
  DesignScreenUtils(s_)._chiudiModificaTestoInCanvas();
  DesignScreenImageHelpers(s_)._clearSelectBodyPending();
  s_._tapPointer.reset();
  s_._tapDownScene.reset();
  s_._tapTarget.reset();
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
