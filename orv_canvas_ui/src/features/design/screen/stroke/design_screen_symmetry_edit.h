#pragma once

// The symmetry handles on the canvas: the centre and the rotation handle are grabbed and
// dragged by one pointer while the handles show.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenSymmetryEdit {
 public:
  explicit DesignScreenSymmetryEdit(DesignScreenState& state) : s_(state) {}

  // The edit mode is on and the symmetry applies to ink.
  bool _symmetryEditHandlesVisible() const;
  // True when the pointer grabbed a handle; with the handle it sets the drawing pointer.
  bool _onSymmetryEditPointerDown(const PointerEvent& event, QPointF scenePos);
  // True while the drawing pointer drags a handle; the symmetry follows.
  bool _onSymmetryEditPointerMove(const PointerEvent& event, QPointF scenePos);
  void _clearSymmetryEditDrag();
  // The middle of the sheet within 10 screen pixels of the point, else the point.
  QPointF _calamitaDelCentro(QPointF point) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
