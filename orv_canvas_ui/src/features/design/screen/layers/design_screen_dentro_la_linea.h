#pragma once

// A change to one layer of the edited list, found by its id, followed by the refresh of
// everything drawn or saved from that layer.

#include <QString>
#include <functional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

class DesignScreenDentroLaLinea {
 public:
  explicit DesignScreenDentroLaLinea(DesignScreenState& state) : s_(state) {}

  // Nothing for an id no layer of the edited list bears. Records no undo step: callers
  // that want one record it themselves.
  void _cambiaLivello(const QString& layerId, const std::function<void(DesignLayer&)>& change);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
