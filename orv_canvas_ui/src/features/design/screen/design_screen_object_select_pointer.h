#pragma once

// The select tool's press in the object-select workflow: picking an image for a waiting
// action, the image handles, the image body, or a pan outside.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenObjectSelectPointer {
 public:
  explicit DesignScreenObjectSelectPointer(DesignScreenState& state) : s_(state) {}

  // True when a handler took the press.
  bool _handleObjectSelectPointerDown(const PointerEvent& event, QPointF scenePos);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
