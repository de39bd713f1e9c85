#pragma once

// The edited layer list, its active index and selected image at one moment, held as deep
// copies for an undo step that puts the whole list back.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

struct LayerListSide {
  std::vector<DesignLayerPtr> layers{};
  int active = 0;
  std::optional<QString> selected{};
};

// A deep copy of the layer in which every text and image keeps its id, so that later
// steps naming an element still find it after this copy was put back.
DesignLayerPtr copiaPerLaStoria(const DesignLayer& layer);

LayerListSide layerListSideOf(DesignScreenState& s);
// Puts fresh copies of the side's layers in the edited list, with its active index and
// selected image, and drops every layer cache.
void restoreLayerListSide(DesignScreenState& s, const LayerListSide& side);
// Records the change of the edited list from `before` (whose structure snapshot is
// `snapBefore`) to what it holds now as one step: a typed command when one can be made,
// else the two restores. `restore` puts a side back; restoreLayerListSide when not given.
void commitLayerListChange(DesignScreenState& s, const LayerListSide& before,
                           const std::vector<DesignLayerPtr>& snapBefore,
                           std::function<void(DesignScreenState&, const LayerListSide&)> restore = {});

}  // namespace orv::ui
