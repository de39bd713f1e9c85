#pragma once

// Lookups of image elements across the sheets of the open document.

#include <QSet>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/design_layer.h"

namespace orv::ui {

// The layer that holds an image, with the index of its sheet.
struct ImageOwner {
  DesignLayerPtr layer{};
  int sheet = 0;
};

class DesignScreenImageHelpers {
 public:
  explicit DesignScreenImageHelpers(DesignScreenState& state) : s_(state) {}

  // The first layer, sheets and layers in order, whose images hold an element with that id.
  std::optional<ImageOwner> _findImageOwner(const QString& imageId) const;
  // Chooses several layers of the edited list at once for object selection: no image stays
  // selected, the top-most chosen layer becomes active and the selection bounds hold them all.
  void _selectLayersMulti(const QSet<QString>& ids);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
