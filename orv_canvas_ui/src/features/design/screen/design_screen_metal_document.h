#pragma once

// The editor's side of the GPU document: a layer's engine ink rebuilt from its best
// checkpoint and the strokes after it (in one replay blob, or stroke by stroke through the
// live calls), the strokes that leave the sheet, and what of the engine's live ink can be
// handed over.

#include <QRectF>
#include <array>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/metal_layer_checkpoints.h"

namespace orv::ui {

class DesignScreenMetalDocument {
 public:
  explicit DesignScreenMetalDocument(DesignScreenState& state) : s_(state) {}

  // The engine's live ink of the active sheet, when it holds exactly that sheet's layers
  // at rest; nothing otherwise.
  std::optional<InchiostroVivoAllineato> _inchiostroVivoAllineato() const;
  // After a GPU move: repaints what lies outside the engine's window. Nothing lies outside
  // it while no engine runs here.
  void _dopoLaMossaFuoriDalFoglio() {}

  void _metalDocReplayLayerInk(CanvasGpuBackend& backend, const DesignLayerPtr& layer);
  // False when the tail cannot go in one blob.
  bool _metalReplayTailBatched(CanvasGpuBackend& backend, const DesignLayer& layer,
                               const MetalLayerResyncPlan& plan);
  void _metalReplayDrawStroke(const DrawStroke& stroke);
  void _metalReplayMachineStroke(const MachineStroke& stroke);
  RigiocoDeiTratti _rigiocoVivo() const;
  // The active sheet grown by 2 on every side.
  QRectF _metalSheetEscapeRect() const;
  static bool _strokeEscapesSheet(const DrawStroke& stroke, const QRectF& rect);
  static bool _machineStrokeEscapesSheet(const MachineStroke& stroke, const QRectF& rect);
  // The affine carrying content from its pose on the engine to the selection's present one.
  std::array<double, 6> _affineDallaPosa(const std::optional<QRectF>& startRect, double startAngle) const;
  ImageElementPtr _findImageById(const QString& imageId) const;
  // The live samples sent for this stroke go with it, so a replay stamps what was drawn;
  // with `continua` the record keeps its last sample for the next segment.
  void _metalAttaccaColpiDalVivo(const DrawStrokePtr& stroke, bool continua = false);

 private:
  void _metalSvuotaSenzaIlVivo();
  bool _inProcesso() const;

  DesignScreenState& s_;
};

}  // namespace orv::ui
