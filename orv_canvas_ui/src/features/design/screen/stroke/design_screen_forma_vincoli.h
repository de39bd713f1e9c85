#pragma once

// The editor's quick-shape constraints: a finger laid on the canvas while a shape is held
// or dragged snaps it, and symmetry ink snaps line ends to the symmetry centre and guides.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

namespace orv::ui {

class DesignScreenFormaVincoli {
 public:
  explicit DesignScreenFormaVincoli(DesignScreenState& state) : s_(state) {}

  // tirato: the trial-shape handle being dragged.
  QuickShapeGeometry _quickShapeConVincoli(const QuickShapeGeometry& geometry,
                                           std::optional<int> tirato = std::nullopt) const;
  // Re-applies the constraints after the finger came or went.
  void _quickShapeRivincola();
  // True, and consumed, when the pointer was the constraint finger.
  bool _quickShapeDitoSu(int pointerId);
  // The line's angle such as "45°" while a finger constrains a line.
  std::optional<QString> _quickShapeNotaDito() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
