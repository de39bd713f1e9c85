#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/needle_stroke_end.h"
#include "orv_design_core/src/model/machine_stroke_compact.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

bool isMachineBrush(const DrawStroke& stroke) {
  return stroke.brushId && stroke.brushId->startsWith(QLatin1String("machine."));
}

quint32 blowoutInk(quint32 ink) {
  const double alpha = std::clamp(((ink >> 24) & 0xFF) / 255.0 * 0.88, 0.04, 1.0);
  return (static_cast<quint32>(std::round(alpha * 255)) << 24) | (ink & 0x00FFFFFF);
}

MachineStrokePtr copyOf(const MachineStroke& stroke) {
  return std::make_shared<MachineStroke>(stroke.dots, stroke.ink);
}

// The next live stroke of a long sampler stroke: one point where the segment ended, the
// segment's drawing settings, a seed of its own.
DrawStrokePtr continuation(const DrawStroke& segment, std::int64_t nowUs) {
  auto next = std::make_shared<DrawStroke>();
  next->points = {segment.points.back()};
  next->color = segment.color;
  next->width = segment.width;
  next->brushId = segment.brushId;
  next->smoothness = segment.smoothness;
  next->opacityScale = segment.opacityScale;
  next->penSpeedOpacity = segment.penSpeedOpacity;
  next->pressureWidth = segment.pressureWidth;
  next->aghi = segment.aghi;
  next->pelle = segment.pelle;
  next->agoPx = segment.agoPx;
  next->dentroLaLinea = segment.dentroLaLinea;
  next->zona = segment.zona;
  next->regolazioni = segment.regolazioni;
  next->seed = nowUs / 1000;
  if (next->seed == segment.seed) next->seed += 1;
  return next;
}

}  // namespace

void CanvasPointerStrokeCommit::_commitSamplerStrokeFromGesture(const DrawStrokePtr& stroke,
                                                                std::int64_t releaseUs,
                                                                std::optional<double> releasePressure) {
  if (!stroke || stroke->points.empty()) {
    _commitPenStrokeFromGesture(stroke, false);
    return;
  }
  if (DesignScreenMaschera(s_)._trattoNellaMaschera(stroke)) {
    s_._layerRepaintTick.setValue(s_._layerRepaintTick.value() + 1);
    return;
  }
  CanvasStateAccessors a(s_);
  bool createdLayer = _takeGestureSegmentsCreatedLayer();
  if (DesignScreenLayersTyped(s_)._ensureActiveDraftForDrawing(false)) createdLayer = true;
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer) return;
  const DrawStrokePtr kept = isMachineBrush(*stroke) ? MachineStrokeCompact::compactStroke(stroke) : stroke;
  const DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(*kept);
  std::vector<DrawStrokePtr> segments = _takeGestureSegments();
  for (const DrawStrokePtr& variant : DesignScreenStroke(s_)._strokeCommitVariants(copy)) {
    DrawStrokePtr appended = DesignScreenStroke::_cloneStroke(*variant);
    layer->strokes.push_back(appended);
    segments.push_back(std::move(appended));
  }
  a._markDocumentContentChanged();
  _recordStrokeAdd(layer, segments, createdLayer);

  const bool machineInk = a._useMachineInk();
  if (machineInk && releasePressure && !copy->points.empty()) {
    const StrokePoint& last = copy->points.back();
    _commitReleaseBlowout(layer, last.position(), releaseUs, last.azimuth(), last.tilt(), *releasePressure);
  }
  needleStrokeEnd(s_, *copy, s_._liveSamplerDots);
}

void CanvasPointerStrokeCommit::_commitReleaseBlowout(const DesignLayerPtr& layer, QPointF position,
                                                      std::int64_t releaseUs, double azimuth, double tilt,
                                                      double pressure) {
  if (!s_._machineSettings) return;
  s_._releaseBlowoutDots.clear();
  s_._machineSampler.appendReleaseBlowout(position, releaseUs, s_._releaseBlowoutDots, *s_._machineSettings,
                                          false, pressure, azimuth, tilt);
  if (s_._releaseBlowoutDots.empty()) return;
  const auto stroke =
      std::make_shared<MachineStroke>(s_._releaseBlowoutDots, blowoutInk(s_._machineSettings->color));
  std::vector<MachineStrokePtr> committed;
  for (const MachineStrokePtr& variant : DesignScreenStroke(s_)._symmetryVariantsMachine(stroke)) {
    committed.push_back(copyOf(*variant));
    layer->machineStrokes.push_back(committed.back());
  }
  s_._doc().markContentChanged();
  // The engine lays the blowout's hits at once, as the layer's replay draws them.
  DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
  DesignScreenState* state = &s_;
  CanvasCommandPtr command = CanvasCommands::strokeAdd(DesignScreenTypedHistory(s_)._historySheetIndex(),
                                                       layer->id, false, std::nullopt, {}, committed);
  // Undo takes away the blowout's own strokes by identity, whatever else reached the layer
  // since; redo lays fresh copies, which the next undo then takes.
  auto mine = std::make_shared<std::vector<MachineStrokePtr>>(committed);
  auto redo = [state, layer, mine] {
    for (MachineStrokePtr& m : *mine) {
      m = copyOf(*m);
      layer->machineStrokes.push_back(m);
    }
    DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  };
  auto undo = [state, layer, mine] {
    std::erase_if(layer->machineStrokes, [&](const MachineStrokePtr& m) {
      return std::find(mine->begin(), mine->end(), m) != mine->end();
    });
    DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  };
  DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo), layer->id);
}

void CanvasPointerStrokeCommit::_autoCommitMachineChunk() {
  if (s_._liveMachineDots.empty()) return;
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!layer) return;
  const quint32 ink = s_._machineSettings ? s_._machineSettings->color : 0xFF000000;
  const auto stroke = std::make_shared<MachineStroke>(std::exchange(s_._liveMachineDots, {}), ink);
  // Until the layer's next bake the painter lays these with the live ink over the kept
  // picture of the layer.
  const bool fresh = s_._freshMachineStrokesLayerId == layer->id;
  for (const MachineStrokePtr& variant : DesignScreenStroke(s_)._symmetryVariantsMachine(stroke)) {
    layer->machineStrokes.push_back(copyOf(*variant));
    if (fresh) s_._freshMachineStrokes.push_back(layer->machineStrokes.back());
  }
  s_._doc().markContentChanged();
  // While the engine shows the document, it lays the hits by replaying the layer.
  const bool engine = CanvasStateAccessors(s_)._metalCanvasOverlayVisible();
  DesignScreenRaster(s_)._invalidateLayerCache(layer->id, engine);
}

void CanvasPointerStrokeCommit::_commitMachineStrokeSegment(std::int64_t timeUs) {
  const DrawStrokePtr live = s_._liveStroke;
  if (!live || live->points.size() < 2) return;
  CanvasStateAccessors a(s_);
  if (DesignScreenLayersTyped(s_)._ensureActiveDraftForDrawing(false)) s_._gestureLayerCreated = true;
  const DrawStrokePtr segment = isMachineBrush(*live) ? MachineStrokeCompact::compactStroke(live) : live;
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer) return;
  for (const DrawStrokePtr& variant : DesignScreenStroke(s_)._strokeCommitVariants(segment)) {
    DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(*variant);
    layer->strokes.push_back(copy);
    s_._gestureStrokeSegments.push_back(std::move(copy));
  }
  s_._liveStroke = continuation(*segment, s_._timers().nowMicros());
  a._markDocumentContentChanged();
  if (!a._metalCanvasOverlayVisible()) DesignScreenRaster(s_)._invalidateLayerCache(layer->id);
  s_._machineSampler.reset(segment->points.back().position(), timeUs, true);
  s_._machineSampler.dipInk();
}

}  // namespace orv::ui
