#pragma once

// The editor's working settings kept in the storage namespace's preferences: stylus, pen
// geometry, quick shapes, grid, two-finger pan, symmetry, eraser, document size and the
// essential interface. A stored value outside its range is clamped or ignored as each key
// says; loads and savers end silently on the first failure.

#include <qcoro/qcorotask.h>

#include <QStringList>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/json/json_fwd.h"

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

  // The loads the start-up runs in this order: the back end's tool settings with the
  // image-generation choices after them (whether the request worked or not), the AI
  // stencil choices, the local keys, the style prompts.
  void _loadEditorPrefsAtStart();
  // GET "/tool-settings": the style, model, size and quality lists the back end offers; a
  // failure of any kind leaves the built-in lists.
  QCoro::Task<void> _loadToolSettings();
  // A stored model the back end does not list, or a style but "vivid" and "natural", is
  // replaced by its default.
  void _loadImageGenPrefs();
  // A value outside the accepted ones is replaced by its default.
  void _loadStencilImagePrefs();
  void _loadStylePrompts();

  // Set, then written one key after the other (model, size, quality).
  void _setImageGenModel(const QString& model);
  void _setImageGenSize(const QString& size);
  void _saveStylePrompt(const QString& style, const QString& prompt);
  QStringList _imageGenSizesForCurrentModel() const;
  // A size or quality the current model does not offer becomes its first one.
  void _syncImageGenSizeQualityForModel();
  // "image_model", "image_size", "image_quality", "image_style", "image_n".
  Json _imageGenApiFields() const;
  // "image_model", "image_size", "image_quality", and "image_n" 1.
  Json _stencilApiFields() const;
  // The long side exports render at: from the large sheet's chosen dots per inch, else
  // the device's export tier.
  int _exportMaxSidePixels() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
