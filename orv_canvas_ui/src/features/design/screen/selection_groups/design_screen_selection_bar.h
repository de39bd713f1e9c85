#pragma once

// The symmetry bar's actions and the bar itself: the radial ray count and the mirrored
// rays, each saved with the symmetry preferences.

#include <QWidget>
#include <cstdint>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class BarraSimmetria;

class DesignScreenSelectionBar {
 public:
  explicit DesignScreenSelectionBar(DesignScreenState& state) : s_(state) {}

  // `n` rays; a positive count turns both mirrors off, becomes the last radial count and
  // brings an ink tool the symmetry applies to.
  void setAxes(std::int64_t n);
  // Mirrored rays; turning them on without radial symmetry brings it at the last count.
  void setMandala(bool on);
  // `symmetryAxes` from 2 rays, else the last radial count within 2..12.
  int _raggiMostrati() const;
  BarraSimmetria* _buildSymmetryBottomBar(QWidget* parent);
  void _aggiornaBarraSimmetria(BarraSimmetria& bar) const;

 private:
  void saved();

  DesignScreenState& s_;
};

}  // namespace orv::ui
