#pragma once

// A rectangle selection lifted onto an engine layer of its own, right after its source
// layer: the lifted strokes leave the source layer's ink and are drawn there, the lifted
// images leave the engine for the screen painter, and a pure move of the selection moves
// that layer by content transform; the strokes catch up with the pose when a redraw or
// another kind of transform needs them.

#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/selezione_sulla_gpu_record.h"
#include "orv_metal_canvas/src/metal_replay_stroke.h"

namespace orv::ui {

class DesignScreenSelezioneSullaGpu {
 public:
  explicit DesignScreenSelezioneSullaGpu(DesignScreenState& state)
      : s_(state), r_(SelezioneSullaGpuRecord::of(state)) {}

  // The source layer id, U+241F and "selezione".
  static QString idLivelloSelezione(const QString& layerId);
  // The in-process engine host runs, the mirror holds the document and the engine's canvas shows.
  bool _selezioneSullaGpuPossibile() const;
  // The selection layer holds the lifted strokes, so the engine shows them where they go.
  bool _selezioneMostrataSullaGpu() const;

  void _sollevaSullaGpu(const DesignLayerPtr& sorgente);
  void _lasciaSelezioneSullaGpu();
  // The selection layer's entry right after its source layer's, before that layer's mask.
  std::vector<GpuLayerEntry> _conLivelloSelezione(std::vector<GpuLayerEntry> entries) const;
  // Under the mirror's lock: a second caller finds it taken and leaves the work to the holder.
  // With a source, its ink is rebuilt without the lifted strokes and its lifted images leave
  // the engine first.
  void _ridisegnaSelezioneSullaGpu(const DesignLayerPtr& sorgente = nullptr);
  void _rigiocaLivelloSelezione(CanvasGpuBackend& backend);
  // None when a lifted stroke has no replay brush.
  std::optional<std::vector<metal::MetalReplayStroke>> _lottoDellaSelezione(const DesignLayer& layer) const;
  // From the pose the layer was drawn at to the selection's present one.
  void _spostaSelezioneSullaGpu(bool presenta = true);
  // Moves the strokes by a move the engine showed alone, to the target (else the present
  // selected bounds).
  void _raggiungiLaPosa(const std::optional<QRectF>& target = std::nullopt);
  void _togliDallaGpuLeImmaginiPrese(CanvasGpuBackend& backend, const DesignLayer& layer);

 private:
  void redrawUnderLock(CanvasGpuBackend& backend, const DesignLayerPtr& sorgente);

  DesignScreenState& s_;
  const std::shared_ptr<SelezioneSullaGpuRecord> r_;
};

}  // namespace orv::ui
