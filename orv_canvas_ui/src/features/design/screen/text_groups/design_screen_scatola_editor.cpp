#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_scatola_editor.h"

#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

void DesignScreenScatolaEditor::_togliScatolaSeChiuso(DesignScreenBridge& bridge) const {
  if (DesignScreenUtils(s_)._editorTestoAperto()) return;
  bridge.scatolaEditorTesto.reset();
  bridge.editorTestoInCanvasAperto = false;
}

void DesignScreenScatolaEditor::_togliScatolaSeChiuso() const {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  _togliScatolaSeChiuso(*container->read(designScreenBridgeProvider));
}

QPointF DesignScreenScatolaEditor::_globaleDelPuntatore(const PointerEvent& event) const {
  // The canvas area's top-left on screen; its own origin before its first layout.
  const QPointF topLeft = s_._canvasBox ? s_._canvasBox->topLeft() : QPointF();
  return topLeft + event.position;
}

}  // namespace orv::ui
