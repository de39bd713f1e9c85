#pragma once

// Editor brushes as the engine draws them: the kind, radius and colour of a brush id,
// sent live to a canvas client or written into a replayed stroke. Plain procedural kinds
// only for now: every drawing brush draws as a technical pen, needle and machine brushes
// as a round liner with machine simulation, the eraser as a round eraser.

#include <QColor>
#include <QString>
#include <optional>

#include "orv_design_core/src/draw_stroke.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_replay_brush_config.h"

namespace orv::ui {

struct MetalReplayBrushInputs {
  bool machineSimulation = false;
  bool eraser = false;
  std::optional<QString> eraserShapeBrushId{};
  bool eraserSoft = false;
  double eraserStrength = 1;
  double pelle = 0;
};

class MetalCanvasBrushBridge {
 public:
  // The id before an own copy's "#mio".
  static QString origine(const QString& brushId);
  static metal::MetalBrushKind kindForBrushId(const QString& brushId, bool eraser = false);
  // Neither absent, empty nor the plain vector brush.
  static bool isEraserShapeBrushId(const std::optional<QString>& brushId);
  // Brushes the engine does not redraw.
  static bool saltaIlRidisegno(const std::optional<QString>& brushId);
  // Strokes the engine never draws: measures, strokes without points, skipped brushes.
  static bool nonSullaGpu(const DrawStroke& stroke);
  // The per-stamp flow that makes the overlapping stamps erase `strength` together.
  static double eraserFlowFor(bool shapeMask, double nativeRadius, double strength,
                              double spacingFrac = 0.15);
  // None for a brush a replay blob cannot carry (an eraser with a borrowed shape).
  static std::optional<metal::MetalReplayBrushConfig> replayConfigFor(const QString& brushId, quint32 colour,
                                                                      double radius, double scale,
                                                                      const MetalReplayBrushInputs& in = {});
  static void applyForBrushId(const QString& brushId, metal::MetalCanvasController& controller,
                              quint32 colour, double radius, double scale,
                              const metal::MetalBrushSettings& settings = {});
  static void applyEraser(metal::MetalCanvasController& controller, bool soft, double radius, double scale,
                          double strength);
};

}  // namespace orv::ui
