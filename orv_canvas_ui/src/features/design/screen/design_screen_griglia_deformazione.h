#pragma once

// The deformation grid over an image: its points are grabbed and dragged, or sculpted.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenGrigliaDeformazione {
 public:
  explicit DesignScreenGrigliaDeformazione(DesignScreenState& state) : s_(state) {}

  // While a grid is shown and no pointer holds it, the pointer takes it: it grabs the
  // nearest point within 48 screen pixels, or makes a sculpt step. True when taken.
  bool _grigliaGiu(const PointerEvent& event, QPointF scenePos);
  // True for the pointer that holds the grid: the grabbed point follows it, or it sculpts.
  bool _grigliaMuovi(const PointerEvent& event);
  // True for the pointer that holds the grid, which lets it go.
  bool _grigliaSu(const PointerEvent& event);
  // One sculpt step of the chosen gesture at the sheet point.
  void _modellaPasso(QPointF p);
  // The view's largest axis scale; 1 when it is not positive.
  double _zoomVista() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
