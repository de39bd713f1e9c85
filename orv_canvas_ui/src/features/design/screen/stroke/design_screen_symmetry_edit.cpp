#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/foglio_a_schermo.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_giro_simmetria.h"
#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"
#include "platform/src/haptics.h"

namespace orv::ui {
namespace {}  // namespace

bool DesignScreenSymmetryEdit::_symmetryEditHandlesVisible() const {
  return CanvasStateAccessors(s_)._symmetryEditMode() && DesignScreenStroke(s_)._symmetryInkEnabled();
}

bool DesignScreenSymmetryEdit::_onSymmetryEditPointerDown(const PointerEvent& event, QPointF scenePos) {
  if (!_symmetryEditHandlesVisible()) return false;
  CanvasStateAccessors a(s_);
  const QPointF centre = DesignScreenStroke(s_)._symmetryCenterScene();
  const double angle = a._symmetryAngle();
  const std::optional<SymmetryHandleType> handle =
      hitTestSymmetryHandle(centre, scenePos, angle, s_._viewport().scale());
  if (!handle) return false;
  s_._symmetryDragHandle = handle;
  s_._symmetryDragStartCenter = centre;
  s_._symmetryDragOrigin = scenePos;
  s_._symmetryDragStartSymmetryAngle = angle;
  if (*handle == SymmetryHandleType::rotate) {
    const QPointF d = scenePos - centre;
    s_._symmetryDragStartAngle = std::atan2(d.y(), d.x());
  }
  a._drawingPointerId(event.pointer);
  bump(*s_._canvasRepaintTick);
  bump(s_._overlayRepaintTick);
  return true;
}

bool DesignScreenSymmetryEdit::_onSymmetryEditPointerMove(const PointerEvent& event, QPointF scenePos) {
  if (!s_._symmetryDragHandle || s_._drawingPointerId != event.pointer) return false;
  const QPointF start = s_._symmetryDragStartCenter.value_or(DesignScreenStroke(s_)._symmetryCenterScene());
  if (*s_._symmetryDragHandle == SymmetryHandleType::rotate) {
    const QPointF d = scenePos - start;
    const double turn = wrapToPi(std::atan2(d.y(), d.x()) - s_._symmetryDragStartAngle);
    CanvasStateAccessors a(s_);
    const double before = a._symmetryAngle();
    const double after = giroSimmetriaAScatti(s_._symmetryDragStartSymmetryAngle + turn);
    a._symmetryAngle(after);
    // One tick on settling on a 15-degree step, none while it stays there.
    if (after != before && gradiGiroSimmetria(after) % 15 == 0 && gradiGiroSimmetria(before) % 15 != 0)
      s_._haptics().impact(HapticImpact::light);
  } else {
    const QPointF origin = s_._symmetryDragOrigin.value_or(scenePos);
    const std::optional<QPointF> before = s_._symmetryCenter;
    s_._symmetryCenter = _calamitaDelCentro(start + (scenePos - origin));
    if (s_._symmetryCenter != before && _metaDelFoglio() == s_._symmetryCenter)
      s_._haptics().impact(HapticImpact::light);
  }
  bump(*s_._canvasRepaintTick);
  bump(s_._overlayRepaintTick);
  return true;
}

void DesignScreenSymmetryEdit::_clearSymmetryEditDrag() {
  s_._symmetryDragHandle.reset();
  s_._symmetryDragStartCenter.reset();
  s_._symmetryDragOrigin.reset();
  bump(*s_._canvasRepaintTick);
}

void DesignScreenSymmetryEdit::_centraLaSimmetria() {
  s_._symmetryCenter.reset();
  DesignScreenStroke(s_)._persistSymmetryState();
  bump(*s_._canvasRepaintTick);
  bump(s_._overlayRepaintTick);
}

PillolaGiroSimmetria* DesignScreenSymmetryEdit::_pillolaGiroSimmetria(QWidget* parent) {
  DesignScreenState* state = &s_;
  return new PillolaGiroSimmetria(
      [state, alive = s_._aliveToken()] {
        if (alive.isAlive()) DesignScreenSymmetryEdit(*state)._centraLaSimmetria();
      },
      parent);
}

void DesignScreenSymmetryEdit::_giroSimmetriaSopraLaTela(PillolaGiroSimmetria& pill,
                                                         QPointF viewerOrigin) const {
  const double angle = CanvasStateAccessors(s_)._symmetryAngle();
  pill.mostra(gradiGiroSimmetria(angle));
  const ViewMatrix toScreen = foglioASchermo(s_, viewerOrigin);
  const QPointF centreScene = DesignScreenStroke(s_)._symmetryCenterScene();
  const QPointF knob = symmetryRotateHandlePosition(centreScene, angle, s_._viewport().scale());
  pill.move(PillolaGiroSimmetria::posto(mapByViewMatrix(toScreen, centreScene), pill.size(),
                                        mapByViewMatrix(toScreen, knob)));
}

std::optional<QPointF> DesignScreenSymmetryEdit::_metaDelFoglio() const {
  if (!s_._activeCanvasSize) return std::nullopt;
  return QPointF(s_._activeCanvasSize->width() / 2.0, s_._activeCanvasSize->height() / 2.0);
}

QPointF DesignScreenSymmetryEdit::_calamitaDelCentro(QPointF point) const {
  const std::optional<QPointF> meta = _metaDelFoglio();
  if (!meta) return point;
  const QPointF middle = *meta;
  const double scale = s_._viewport().scale();
  const double reach = 10.0 / (std::isfinite(scale) && scale > 0 ? scale : 1.0);
  return std::hypot(point.x() - middle.x(), point.y() - middle.y()) <= reach ? middle : point;
}

}  // namespace orv::ui
