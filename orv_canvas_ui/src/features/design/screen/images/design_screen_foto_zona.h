#pragma once

// The photo zone brush: a pen or a single finger paints the zone of a photo adjustment.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenFotoZona {
 public:
  explicit DesignScreenFotoZona(DesignScreenState& state) : s_(state) {}

  // True when the brush takes the pointer.
  bool _fotoProZonaGiu(const PointerEvent& event);
  // True when the pointer is the brush's; the last zone stroke grows.
  bool _fotoProZonaMuovi(const PointerEvent& event);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
