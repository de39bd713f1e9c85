#pragma once

// Layer masks while one is open for editing (committed strokes go into the mask instead of
// the layer) and on the engine, where each mask is a layer of its own after its target.

#include <vector>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_design_core/src/draw_stroke.h"

namespace orv::ui {

class DesignScreenMaschera {
 public:
  explicit DesignScreenMaschera(DesignScreenState& state) : s_(state) {}

  // The active layer has a mask and it is the one open for editing.
  bool _mascheraAttivaInModifica() const;
  // Takes the stroke, its symmetry copies and the gesture's earlier segments into the mask
  // being edited as one history step; false, leaving the stroke to the caller, when no mask
  // is being edited or the stroke has no points.
  bool _trattoNellaMaschera(const DrawStrokePtr& stroke);

  // The target id, U+241F and "maschera".
  static QString idLivelloMaschera(const QString& layerId);
  // The engine layer live strokes go to: the mask being edited, else the active layer.
  QString _idAttivoSulMotore() const;
  bool _maschereSulMotore() const;
  // Each masked layer's entry followed by its mask's.
  std::vector<GpuLayerEntry> _conLivelliMaschera(std::vector<GpuLayerEntry> entries) const;
  // The mask's strokes drawn again on its engine layer, in one blob; always from the first.
  void _rigiocaMaschera(CanvasGpuBackend& backend, const DesignLayer& layer);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
