#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/design_screen_pointer.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_inchiostro_nitido.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_down_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_move_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_up_session.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_foglio.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

namespace orv::ui {

void DesignScreenPointer::_onPointerDown(const PointerEvent& event) {
  DesignScreenMisuraFoglio(s_)._concediSecondoLOspite();
  PointerDownSession{s_, event, std::nullopt, false}.run();
}

void DesignScreenPointer::_onPointerMove(const PointerEvent& event) {
  if (RegistroTempiDisegno::concesso()) RegistroTempiFoglio::campione(event.timeStampUs);
  PointerMoveSession{s_, event, std::nullopt}.run();
}

void DesignScreenPointer::_onPointerUp(const PointerEvent& event) {
  PointerUpSession{s_, event}.run();
  if (s_._activePointerIds.empty()) DesignScreenInchiostroNitido(s_)._armaInchiostroNitido();
}

void DesignScreenPointer::_onPointerHover(const PointerEvent& event) {
  CanvasPointerStrokeTeardown(s_)._onPointerHover(event);
}

void DesignScreenPointer::_onPointerCancel(const PointerEvent& event) {
  CanvasPointerCoreHelpers(s_)._onPointerCancel(event);
}

void DesignScreenPointer::_clearHoverCursor() {
  s_._hoverCursor.setValue(std::nullopt);
}

}  // namespace orv::ui
