#pragma once

// The symmetry handles on the canvas: the centre and the rotation handle are grabbed and
// dragged by one pointer while the handles show.

#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

class QWidget;

namespace orv::ui {

class PillolaGiroSimmetria;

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
  // The centre back in the middle of the sheet, saved with the symmetry preferences.
  void _centraLaSimmetria();
  // The angle pill, for the canvas stack while the handles show.
  PillolaGiroSimmetria* _pillolaGiroSimmetria(QWidget* parent);
  // The pill's angle and its top-left corner in a layer whose view starts at `viewerOrigin`.
  void _giroSimmetriaSopraLaTela(PillolaGiroSimmetria& pill, QPointF viewerOrigin) const;
  // The middle of the active sheet's canvas; none before it has a size.
  std::optional<QPointF> _metaDelFoglio() const;
  // The middle of the sheet within 10 screen pixels of the point, else the point.
  QPointF _calamitaDelCentro(QPointF point) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
