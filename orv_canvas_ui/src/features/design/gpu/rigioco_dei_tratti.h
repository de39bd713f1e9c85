#pragma once

// The document's strokes as one engine canvas replays them: batch strokes for a replay
// blob, and the brush, begin and samples of a stroke drawn again through the live calls,
// all in the canvas's native pixels. Strokes are replayed from their document points;
// recorded live samples, bucket hits and zones are not replayed yet.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/draw_stroke.h"
#include "orv_design_core/src/machine_stroke.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "orv_metal_canvas/src/metal_replay_stroke.h"

namespace orv::ui {

class RigiocoDeiTratti {
 public:
  RigiocoDeiTratti(metal::MetalCanvasGeometryPtr geometria, QString pennaDiAdesso, double anni)
      : geometria(std::move(geometria)), pennaDiAdesso(std::move(pennaDiAdesso)), anni(anni) {}

  std::optional<metal::MetalReplayBrushConfig> configDelLotto(const DrawStroke& stroke) const;
  metal::MetalReplayStroke lottoDelTratto(const DrawStroke& stroke,
                                          const metal::MetalReplayBrushConfig& config, bool inProcess,
                                          bool needle) const;
  metal::MetalReplayStroke lottoMacchina(const MachineStroke& stroke) const;
  std::vector<metal::MetalPointerSample> campioni(const DrawStroke& stroke, bool needle) const;
  std::vector<metal::MetalPointerSample> campioniMacchina(const MachineStroke& stroke, double raggio) const;
  // The largest dot radius; the first dot's when none is above 0.
  static double raggioMacchina(const MachineStroke& stroke);
  // The stroke's brush id, "vector.classic" when it has none.
  static QString pennelloDi(const DrawStroke& stroke);
  static bool _ago(const QString& brushId);
  static bool isNeedle(const DrawStroke& stroke);

  // The stroke's brush on the client for a live replay; answers the needle flag.
  bool applicaPennello(metal::MetalCanvasController& controller, const DrawStroke& stroke) const;
  void applicaPennelloMacchina(metal::MetalCanvasController& controller, const MachineStroke& stroke) const;
  void iniziaTratto(metal::MetalCanvasController& controller, const DrawStroke& stroke) const;

  const metal::MetalCanvasGeometryPtr geometria;
  const QString pennaDiAdesso;
  const double anni;
};

// The canvas-logical point of a sheet point.
QPointF logicoDellaTela(const metal::MetalCanvasGeometry& geometria, QPointF sheetPoint);
// Successive pieces of at most 512 samples; none for no samples.
std::vector<std::vector<metal::MetalPointerSample>> aPezziDa512(
    const std::vector<metal::MetalPointerSample>& samples);

}  // namespace orv::ui
