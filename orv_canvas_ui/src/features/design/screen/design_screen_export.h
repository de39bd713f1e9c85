#pragma once

// Turning one layer of the edited list into a single picture: its content drawn at the
// sheet's size replaces the strokes, texts and images it held, as one undoable step.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenExport {
 public:
  explicit DesignScreenExport(DesignScreenState& state) : s_(state) {}

  // The layer at that index of the edited list holds a stroke, machine stroke, text or image.
  bool _layerHasPreviewContent(int index) const;
  // Nothing for an index outside the list or a layer without content. Images whose pixels
  // cannot be read back, or a picture that cannot be drawn, leave the layer as it was and
  // say so.
  QCoro::Task<void> _flattenLayerAtAsync(int index);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
