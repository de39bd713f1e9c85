#pragma once

// The symmetry applied afterwards to what a layer already holds: every stroke and machine
// stroke gets its symmetry copies in the same layer, as one "stroke.add" step.

#include <QString>
#include <functional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenSpecchiaLivello {
 public:
  explicit DesignScreenSpecchiaLivello(DesignScreenState& state) : s_(state) {}

  // What the bridge publishes: mirrors the layer with the id it is given.
  std::function<void(const QString&)> _specchiaIlLivelloAzione();
  // Nothing without a symmetry that makes copies, or for a layer not in the edited list
  // or without strokes.
  void _specchiaIlLivello(const QString& layerId);
  void _ridisegnaIlLivello(const QString& layerId);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
