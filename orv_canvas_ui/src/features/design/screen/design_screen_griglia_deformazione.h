#pragma once

// The deformation grid over an image: its points are grabbed and dragged, or sculpted.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenGrigliaDeformazione {
 public:
  explicit DesignScreenGrigliaDeformazione(DesignScreenState& state) : s_(state) {}

  // True while a grid is shown with no grid pointer: a point is grabbed or a sculpt step starts.
  bool _grigliaGiu(const PointerEvent& event, QPointF scenePos);
  // True while the pointer drags a grid point or sculpts.
  bool _grigliaMuovi(const PointerEvent& event);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
