#pragma once

// Layer masks while one is open for editing: committed strokes go into the mask instead of
// the layer.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/draw_stroke.h"

namespace orv::ui {

class DesignScreenMaschera {
 public:
  explicit DesignScreenMaschera(DesignScreenState& state) : s_(state) {}

  // The active layer has a mask and it is the one open for editing.
  bool _mascheraAttivaInModifica() const;
  // Takes the stroke, its symmetry copies and the gesture's earlier segments into the mask
  // being edited as one history step; false, leaving the stroke to the caller, when no mask
  // is being edited or the stroke has no points.
  bool _trattoNellaMaschera(const DrawStrokePtr& stroke);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
