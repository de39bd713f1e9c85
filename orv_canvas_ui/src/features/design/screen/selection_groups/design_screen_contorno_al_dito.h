#pragma once

// The finger contour of the freehand selection: one finger draws an outline, coming back
// to the start closes it, and the closed outline becomes a piece of the selection zone.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenContornoAlDito {
 public:
  explicit DesignScreenContornoAlDito(DesignScreenState& state) : s_(state) {}

  void _contornoComincia(const PointerEvent& event, QPointF point);
  // True when a point was added; points closer than 1.4 to the last add nothing.
  bool _contornoSegue(QPointF point);
  // A touch on an image outside the closed contour waits as a tap that gives the contour up.
  void _contornoToccoFuoriGiu(const PointerEvent& event, QPointF workspacePoint, QPointF point);
  // True when the up belonged to the contour.
  bool _contornoRilascio(const PointerEvent& event);
  // A clean closed shape for a contour held still near its start for the hold time.
  std::optional<std::vector<QPointF>> _contornoFermoPulito(QPointF release) const;
  double _contornoRaggioPartenza() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
