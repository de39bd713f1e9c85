#pragma once

// The photo adjustment panel over the canvas: the before/after compare touch on the photo,
// and the selection the open panel keeps to itself.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenFotoPro {
 public:
  explicit DesignScreenFotoPro(DesignScreenState& state) : s_(state) {}

  // True when a single pointer inside the photo starts the compare.
  bool _fotoProComEraGiu(const PointerEvent& event, QPointF scenePos);
  // The open panel with the select tool keeps a lone pointer from the selection.
  bool _pannelloFotoTieneLaSelezione() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
