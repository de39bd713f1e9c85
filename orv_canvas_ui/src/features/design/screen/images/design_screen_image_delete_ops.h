#pragma once

// The object actions on what is selected: delete it, flip it, duplicate the selected image.
// A rectangle selection is deleted and mirrored as a whole; an image is deleted or flipped
// alone, each with its undo step.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenImageDeleteOps {
 public:
  explicit DesignScreenImageDeleteOps(DesignScreenState& state) : s_(state) {}

  // The selected image, else the rectangle selection, else the chosen layers, else the
  // region inside a closed finger contour.
  void _deleteCurrentSelection();
  // Nothing without a selected image. On a sheet other than the free canvas, a content
  // layer the image leaves empty goes with it.
  void _deleteSelectedImage();
  // The chosen layers, or the active one; never every layer of the list.
  void _deleteSelectedLayers();
  // A copy 20 right of and below the image on its layer, selected; no undo step.
  void _duplicateSelectedImage();
  // Mirrors the rectangle selection while there is one, else flips the selected image
  // unless it is locked.
  void _flipSelected(bool horizontal);
  void _flipSelectedX() { _flipSelected(true); }
  void _flipSelectedY() { _flipSelected(false); }

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
