#pragma once

// The retouch brush on the image being retouched.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenRitocco {
 public:
  explicit DesignScreenRitocco(DesignScreenState& state) : s_(state) {}

  // True when the brush takes the pointer.
  bool _ritoccoGiu(const PointerEvent& event);
  // True when the pointer is the brush's; the stroke grows and its preview shows.
  bool _ritoccoMuovi(const PointerEvent& event);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
