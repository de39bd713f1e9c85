#pragma once

// The mask of a layer: painted strokes mark where the layer is hidden (destination-out);
// inverted, the layer shows only inside them (destination-in).

#include <memory>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

struct MascheraLivello {
  std::vector<DrawStrokePtr> tratti{};
  // A mask that is off stays on the layer without effect.
  bool accesa = true;
  bool invertita = false;

  // A new mask with new strokes (each with a new list of the same samples).
  std::shared_ptr<MascheraLivello> copia() const;
};

using MascheraLivelloPtr = std::shared_ptr<MascheraLivello>;

}  // namespace orv
