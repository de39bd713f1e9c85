#pragma once

// The editor's working settings kept in the storage namespace's preferences: stylus, pen
// geometry, quick shapes, grid, two-finger pan, symmetry, eraser, document size and the
// essential interface. A stored value outside its range is clamped or ignored as each key
// says; loads and savers end silently on the first failure.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenPreferences {
 public:
  explicit DesignScreenPreferences(DesignScreenState& state) : s_(state) {}

  // Reads every local key in order, then applies them in one go while the screen is
  // mounted; the symmetry keys only until a project has restored its own symmetry.
  void _loadDesignLocalPrefs();

  void _saveStylusPrefs();
  void _saveEditorTogglePrefs();
  void _savePenGeometryPrefs();
  void _saveSymmetryPrefs();
  void _saveDocMmPrefs();
  // Brush id, hard edge, width, strength and pressure size, from the tool state now.
  void _saveEraserPrefs();

  // Clamped to 40..2000 × 40..4000 mm; every layer raster is redrawn.
  void _applyDocSizeMm(double widthMm, double heightMm);
  // On also brings the editor section forward.
  void _setEssentialUi(bool on);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
