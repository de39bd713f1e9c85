#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_stroke_commit.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_typed_history.h"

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
  if (!stroke || stroke->points.empty()) {
    const std::vector<DrawStrokePtr> segments = _takeGestureSegments();
    const bool created = _takeGestureSegmentsCreatedLayer();
    if (!segments.empty() && a._activeLayer()) _recordStrokeAdd(a._activeLayer(), segments, created);
    repaint(s_);
    return;
  }
  bool createdLayer = _takeGestureSegmentsCreatedLayer();
  if (DesignScreenLayersTyped(s_)._ensureActiveDraftForDrawing(isEraser)) createdLayer = true;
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
  a._markDocumentContentChanged();
  _recordStrokeAdd(layer, segments, createdLayer);
  repaint(s_);
}

void CanvasPointerStrokeCommit::_recordStrokeAdd(const DesignLayerPtr& layer,
                                                 const std::vector<DrawStrokePtr>& strokes,
                                                 bool createdLayer) {
  DesignScreenState* state = &s_;
  const QString layerId = layer->id;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  const size_t count = strokes.size();
  invalidaLivelloDopoModifica(s_, layerId);
  const std::optional<Json> header =
      createdLayer ? std::optional<Json>(CanvasCommandCodec::encodeLayerHeader(*layer)) : std::nullopt;
  CanvasCommandPtr command = CanvasCommands::strokeAdd(DesignScreenTypedHistory(s_)._historySheetIndex(),
                                                       layerId, createdLayer, header, strokes);
  auto redo = [state, layers, layer, strokes, createdLayer] {
    if (createdLayer && !holds(*layers, layer)) layers->add(layer);
    for (const DrawStrokePtr& s : strokes) layer->strokes.push_back(DesignScreenStroke::_cloneStroke(*s));
    state->_doc().markContentChanged();
    invalidaLivelloDopoModifica(*state, layer->id);
  };
  auto undo = [state, layers, layer, count, createdLayer] {
    for (size_t i = 0; i < count && !layer->strokes.empty(); ++i) layer->strokes.pop_back();
    if (createdLayer && !DesignScreenLayersTyped::_layerHasAnyContent(*layer) && layers->length() >= 2) {
      layers->remove(layer);
      DesignScreenCommandHost(*state).clampActiveLayerIndex();
    }
    state->_doc().markContentChanged();
    invalidaLivelloDopoModifica(*state, layer->id);
  };
  DesignScreenTypedHistory(s_)._commitTyped(std::move(command), std::move(redo), std::move(undo), layerId);
}

}  // namespace orv::ui
