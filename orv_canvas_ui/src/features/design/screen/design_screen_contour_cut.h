#pragma once

// What a finger contour cut takes out of the active layer's vector content: strokes and
// machine strokes mostly inside it, images wholly inside it, texts centred in it.

#include <QPainterPath>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

// Whether a run of points counts as inside: at least one inside, and all of them or more
// than half (exactly half stays).
bool contourTakesPoints(int inside, int total);

class DesignScreenContourCut {
 public:
  explicit DesignScreenContourCut(DesignScreenState& state) : s_(state) {}

  // The contour path is in scene coordinates of the active sheet. Records no history of
  // its own: the cut's entry covers it.
  void _removeVectorContentInsideContour(const QPainterPath& path);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
