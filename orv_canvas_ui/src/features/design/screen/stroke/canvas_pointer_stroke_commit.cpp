#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

void repaint(DesignScreenState& s) {
  s._layerRepaintTick.setValue(s._layerRepaintTick.value() + 1);
}

bool holds(const DesignLayerList& layers, const DesignLayerPtr& layer) {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

}  // namespace

std::vector<DrawStrokePtr> CanvasPointerStrokeCommit::_takeGestureSegments() {
  std::vector<DrawStrokePtr> out;
  out.swap(s_._gestureStrokeSegments);
  return out;
}

bool CanvasPointerStrokeCommit::_takeGestureSegmentsCreatedLayer() {
  return std::exchange(s_._gestureLayerCreated, false);
}

void CanvasPointerStrokeCommit::_commitPenStrokeFromGesture(const DrawStrokePtr& stroke, bool isEraser) {
  CanvasStateAccessors a(s_);
  DesignScreenTrace trace(s_);
  if (!stroke || stroke->points.empty()) {
    trace._zrTrace(QStringLiteral("ptr.up.pen_discard_empty"), Json{{"pts", 0}});
    const std::vector<DrawStrokePtr> segments = _takeGestureSegments();
    const bool created = _takeGestureSegmentsCreatedLayer();
    if (!segments.empty() && a._activeLayer()) _recordStrokeAdd(a._activeLayer(), segments, created);
    repaint(s_);
    return;
  }
  if (DesignScreenMaschera(s_)._trattoNellaMaschera(stroke)) {
    repaint(s_);
    return;
  }
  bool createdLayer = _takeGestureSegmentsCreatedLayer();
  if (DesignScreenLayersTyped(s_)._ensureActiveDraftForDrawing(isEraser)) createdLayer = true;
  trace._zrTrace(isEraser ? QStringLiteral("ptr.up.commit_eraser") : QStringLiteral("ptr.up.commit_pen"),
                 trace._zrTraceCommitStroke(*stroke));
  const std::vector<DrawStrokePtr> variants =
      DesignScreenStroke(s_)._strokeCommitVariants(DesignScreenStroke::_cloneStroke(*stroke));
  std::vector<DrawStrokePtr> segments = _takeGestureSegments();
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer) return;
  for (const DrawStrokePtr& variant : variants) {
    DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(*variant);
    layer->strokes.push_back(copy);
    segments.push_back(std::move(copy));
  }
  std::optional<GommeSulPezzoFuori> offSheet;
  if (isEraser) {
    DesignScreenGommeFuori fuori(s_);
    offSheet = fuori._gommaDelGrigioSulPezzoFuori(segments);
    if (!offSheet) offSheet = fuori._gommaDelFoglioSulGrigio(segments);
  }
  a._markDocumentContentChanged();
  if (offSheet) DesignScreenGommeFuori(s_)._dopoLeGommeSulPezzoFuori(*offSheet);
  _recordStrokeAdd(layer, segments, createdLayer, offSheet);
  repaint(s_);
}

void CanvasPointerStrokeCommit::_recordStrokeAdd(const DesignLayerPtr& layer,
                                                 const std::vector<DrawStrokePtr>& strokes, bool createdLayer,
                                                 const std::optional<GommeSulPezzoFuori>& offSheet) {
  DesignScreenState* state = &s_;
  const QString layerId = layer->id;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  const size_t count = strokes.size();
  startUnawaited(u"ZR Design: ",
                 DesignScreenSettingsBrushes(s_)._invalidateLayerAfterStrokePrewarm(layerId, strokes));
  const std::optional<Json> header =
      createdLayer ? std::optional<Json>(CanvasCommandCodec::encodeLayerHeader(*layer)) : std::nullopt;
  CanvasCommandPtr command = CanvasCommands::strokeAdd(DesignScreenTypedHistory(s_)._historySheetIndex(),
                                                       layerId, createdLayer, header, strokes);
  // One record shared by both callbacks.
  const std::shared_ptr<const GommeSulPezzoFuori> fuori =
      offSheet ? std::make_shared<const GommeSulPezzoFuori>(*offSheet) : nullptr;
  if (fuori) {
    command = CanvasStructuralCommands::batch(
        {std::move(command), DesignScreenGommeFuori::_comandoGommeSulPezzoFuori(*fuori)});
  }
  auto redo = [state, layers, layer, strokes, createdLayer, fuori] {
    if (createdLayer && !holds(*layers, layer)) layers->add(layer);
    for (const DrawStrokePtr& s : strokes) layer->strokes.push_back(DesignScreenStroke::_cloneStroke(*s));
    if (fuori) DesignScreenGommeFuori(*state)._rimettiGommeSulPezzoFuori(*fuori);
    state->_doc().markContentChanged();
    startUnawaited(u"ZR Design: ", DesignScreenSettingsBrushes(*state)._invalidateLayerAfterStrokePrewarm(
                                       layer->id, strokes, true));
  };
  auto undo = [state, layers, layer, count, createdLayer, fuori] {
    if (fuori) DesignScreenGommeFuori(*state)._togliGommeDalPezzoFuori(*fuori);
    for (size_t i = 0; i < count && !layer->strokes.empty(); ++i) layer->strokes.pop_back();
    if (createdLayer && !DesignScreenLayersTyped::_layerHasAnyContent(*layer) && layers->length() >= 2) {
      layers->remove(layer);
      DesignScreenCommandHost(*state).clampActiveLayerIndex();
    }
    state->_doc().markContentChanged();
    DesignScreenRaster(*state)._invalidateLayerCache(layer->id, true);
  };
  DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo), layerId);
}

}  // namespace orv::ui
