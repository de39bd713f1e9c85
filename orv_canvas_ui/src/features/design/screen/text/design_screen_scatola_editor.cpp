#include "orv_canvas_ui/src/features/design/screen/text/design_screen_scatola_editor.h"

#include <QTransform>

#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

namespace orv::ui {
namespace {

// The canvas area's top-left on screen; its own origin before its first layout.
QPointF canvasTopLeft(const DesignScreenState& s) {
  return s._canvasBox ? s._canvasBox->topLeft() : QPointF();
}

}  // namespace

std::optional<ScatolaEditorTesto> DesignScreenScatolaEditor::_scatolaEditorTesto() const {
  const DesignScreenUtils utils(s_);
  if (!utils._editorTestoAperto() || !s_._testoInModifica) return std::nullopt;
  const std::optional<QRectF> box = utils._textEditSelectionBounds();
  if (!box) return std::nullopt;
  const ScatolaOrientata onSheet = ScatolaOrientata::attornoAlCentro(*box, s_._testoInModifica->rotation);
  const ViewMatrix& m = s_._viewport().matrix();
  const QTransform view(m[0], m[1], m[4], m[5], m[12], m[13]);
  const QPointF origin = DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
  const QPointF screen = canvasTopLeft(s_);
  return ScatolaEditorTesto(onSheet.locale(), onSheet.posa() *
                                                  QTransform::fromTranslate(origin.x(), origin.y()) * view *
                                                  QTransform::fromTranslate(screen.x(), screen.y()));
}

void DesignScreenScatolaEditor::_pubblicaScatolaEditor(DesignScreenBridge& bridge) const {
  bridge.scatolaEditorTesto = _scatolaEditorTesto();
  bridge.editorTestoInCanvasAperto = bridge.scatolaEditorTesto.has_value();
}

void DesignScreenScatolaEditor::_pubblicaScatolaEditor() const {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  _pubblicaScatolaEditor(*container->read(designScreenBridgeProvider));
}

QPointF DesignScreenScatolaEditor::_globaleDelPuntatore(const PointerEvent& event) const {
  return canvasTopLeft(s_) + event.position;
}

}  // namespace orv::ui
