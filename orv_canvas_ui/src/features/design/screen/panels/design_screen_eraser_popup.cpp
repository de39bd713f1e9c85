#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_eraser_popup.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"

namespace orv::ui {

void DesignScreenEraserPopup::_setEraserHard(bool hard) {
  CanvasStateAccessors(s_)._eraserHard(hard);
  DesignScreenPreferences(s_)._saveEraserPrefs();
}

}  // namespace orv::ui
