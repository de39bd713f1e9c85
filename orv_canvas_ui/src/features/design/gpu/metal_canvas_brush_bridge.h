#pragma once

// Editor brushes as the engine draws them: the kind, stamp, needle footprint and eraser
// flow of a brush id, sent live to a canvas client or written into a replayed stroke.
// Stateless: besides its arguments it reads the brush registry, the factory copies and
// whether the in-process engine host runs.

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/regolazioni_tratto.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_replay_brush_config.h"

namespace orv::ui {

// The named values of a drawing brush sent live.
struct MetalBrushInputs {
  bool machineSimulation = false;
  std::optional<int> penNeedleCount{};
  std::optional<double> agoPx{};
  double pelle = 0;
  double anni = 0;
  double opacityScale = 1;
  double wetMix = 0;
  bool penSpeedOpacity = false;
  std::optional<std::int64_t> seed{};
  std::optional<BrushEngineConfig> projectBrush{};
  std::optional<RegolazioniTratto> regolazioni{};

  // Engine settings carrying the opacity, wet mix, speed opacity and seed, with this stamp.
  metal::MetalBrushSettings settingsWith(const metal::MetalStampParams& stamp) const;
};

// The named values of a replayed stroke's brush.
struct MetalReplayBrushInputs {
  std::optional<double> agoPx{};
  bool eraser = false;
  std::optional<QString> eraserShapeBrushId{};
  bool eraserSoft = false;
  double eraserStrength = 1;
  bool machineSimulation = false;
  double pelle = 0;
  std::optional<int> penNeedleCount{};
  std::optional<BrushEngineConfig> projectBrush{};
  std::optional<RegolazioniTratto> regolazioni{};
};

class MetalCanvasBrushBridge {
 public:
  static void applyForBrushId(const QString& brushId, metal::MetalCanvasController& controller,
                              quint32 colour, double radius, double scale, const MetalBrushInputs& in = {});
  static void applyPreset(metal::MetalCanvasController& controller, quint32 colour, DesignBrushPreset preset,
                          double radius, double scale);
  // `shapeBrushId`: the brush whose shape the eraser borrows, if any.
  static void applyEraser(metal::MetalCanvasController& controller,
                          const std::optional<QString>& shapeBrushId, bool soft, double radius, double scale,
                          double strength);

  // `suMetal`: whether the canvas talks to a native engine; when not given, the style
  // kinds apply while the in-process host runs.
  static metal::MetalBrushKind kindForBrushId(const QString& brushId, bool eraser = false,
                                              std::optional<bool> suMetal = std::nullopt);
  static DesignBrushPreset presetForBrushId(const QString& brushId);
  static QString brushIdForPreset(DesignBrushPreset preset);
  // The kinds only the in-process engine draws; none while its host is not running.
  static std::optional<metal::MetalBrushKind> proceduraleSulMotoreUnico(const QString& brushId);
  static std::optional<TattooNeedlePreset> _needlePresetFromBrushId(const QString& brushId);
  static bool hasTunedGpuPreset(const QString& brushId);
  static bool isStyleBrushId(const QString& brushId);
  static bool _isNeedleTipBrushId(const QString& brushId);
  // Neither absent, empty nor the plain vector brush.
  static bool isEraserShapeBrushId(const std::optional<QString>& brushId);
  // Brushes the engine does not redraw while its in-process host is not running.
  static bool saltaIlRidisegno(const std::optional<QString>& brushId);
  // Strokes the engine never draws: measures, strokes without points, skipped brushes.
  static bool nonSullaGpu(const DrawStroke& stroke);

  static metal::MetalStampParams _stampParamsFor(metal::MetalBrushKind kind, const QString& brushId,
                                                 const std::optional<BrushEngineConfig>& config);
  static metal::MetalStampParams stampParamsFromConfig(const BrushEngineConfig& config);
  // The per-stamp flow that makes the overlapping stamps erase `strength` together.
  // The engine's brush radius for a stroke width: the width is the diameter the CPU painter
  // draws. Needle tips take their radius from their footprint and the eraser's width is
  // already its radius.
  static double raggioDelPennello(double larghezza) { return larghezza / 2; }
  static double eraserFlowFor(bool shapeMask, double nativeRadius, double strength,
                              double spacingFrac = 0.15);

  // None for a brush a replay blob cannot carry (a borrowed eraser shape, a texture).
  static std::optional<metal::MetalReplayBrushConfig> replayConfigFor(const QString& brushId, quint32 colour,
                                                                      double radius, double scale,
                                                                      const MetalReplayBrushInputs& in = {});
  // The settings to replay a brush without a tuned preset with: the project's, else the
  // registered brush's; none for an empty id or a tuned one.
  static std::optional<BrushEngineConfig> resolveReplayBrushConfig(
      const QString& brushId, const QHash<QString, BrushEngineConfig>& projectConfigs);
  // The stroke's brush id, "vector.classic" when absent or empty.
  static QString replayBrushIdFor(const std::optional<QString>& brushId);

  // True while the in-process engine host is routed in.
  static bool motoreUnicoInFunzione();
};

}  // namespace orv::ui
