#pragma once

// Layer masks while one is open for editing (committed strokes go into the mask instead of
// the layer) and on the engine, where each mask is a layer of its own after its target.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/riquadro_maschera.h"
#include "orv_design_core/src/model/draw_stroke.h"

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

  // The mask box's actions on the layer with that id, while the editor lives; an id not in
  // the edited list does nothing.
  std::function<void(const QString& layerId, AzioneMaschera azione)> _azioneMaschera();
  void _eseguiAzioneMaschera(const QString& layerId, AzioneMaschera azione);
  // What the panel shows of the layer's mask; none for a layer without one.
  std::optional<MascheraInfo> _infoMaschera(const DesignLayer& layer, QSizeF paintSize) const;
  // Makes the layer active and committed strokes go into its mask, with the eraser when
  // `erasing` (painting shows the layer again), else with the pen.
  void _apriModificaMaschera(const DesignLayerPtr& layer, bool erasing);
  void _chiudiModificaMaschera();
  // Runs a change of the layer's mask as one undo step.
  void _cambiaMaschera(const DesignLayerPtr& layer, const std::function<void(DesignLayer&)>& change);
  void _ridisegnaConMaschera(const QString& layerId);
  // Replaces the layer by one sheet-sized picture of it with the mask applied, read back
  // from the engine, as one undo step; refused with a message when the engine cannot give
  // the whole sheet.
  void _applicaMaschera(const DesignLayerPtr& layer);
  // The layer's picture from the engine with its mask laid over it; none without the GPU
  // document, its backend, a frame size or masks on the engine, under a GPU window, or
  // when a read-back fails.
  std::optional<QImage> _fotoConLaMaschera(const DesignLayer& layer) const;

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
