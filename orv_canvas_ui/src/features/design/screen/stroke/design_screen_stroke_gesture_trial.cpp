// The quick shape put on trial when a held stroke lifts, and its handles.

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_design_core/src/forma_rapida/scelte.h"
#include "orv_design_core/src/forma_rapida/shape_recognizer.h"
#include "orv_design_core/src/forma_rapida/tratto_della_forma.h"

namespace orv::ui {

std::optional<int> DesignScreenStrokeGesture::_quickShapeHitHandle(QPointF scenePoint) const {
  if (!s_._quickShapeTrial) return std::nullopt;
  const double scale = std::clamp(s_._viewport().scale(), 0.05, 1000.0);
  const double reach = 26.0 / scale;
  const std::vector<QPointF>& points = s_._quickShapeTrial->controlPoints;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const QPointF d = points[static_cast<size_t>(i)] - scenePoint;
    if (std::hypot(d.x(), d.y()) < reach) return i;
  }
  return std::nullopt;
}

void DesignScreenStrokeGesture::_updateQuickShapeHoldFromLivePointer(QPointF scenePoint) {
  _quickShapePennaIn(scenePoint + DesignScreenStroke::_stylusTipOffsetScene());
}

DrawStrokePtr DesignScreenStrokeGesture::_trattoInteroDelGesto() const {
  const DrawStrokePtr live = s_._liveStroke;
  if (!live || s_._gestureStrokeSegments.empty()) return live;
  std::vector<StrokePoint> points;
  for (const DrawStrokePtr& segment : s_._gestureStrokeSegments)
    points.insert(points.end(), segment->points.begin(), segment->points.end());
  points.insert(points.end(), live->points.begin(), live->points.end());
  return live->copyWith({.points = std::move(points)});
}

void DesignScreenStrokeGesture::_mettiFormaInProva(const QuickShapeGeometry& shape,
                                                   const DrawStrokePtr& stroke) {
  s_._quickShapeTrial = shape;
  s_._quickShapeDrawnStroke = stroke;
  s_._quickShapeMatch = stroke ? TrattoDellaForma::da(shape, stroke->points) : std::nullopt;
  s_._quickShapeFluidity = 1.0;
}

void DesignScreenStrokeGesture::_quickShapeInModifica(const QuickShapeGeometry& shape,
                                                      const std::vector<QPointF>& drawn,
                                                      const DrawStrokePtr& stroke) {
  s_._quickShapeTrial = shape;
  s_._quickShapeChoices =
      scelteFormaRapida(_quickShapePuntiVeri(drawn), shape, 8.0 / s_._quickShapeHold.viewScale);
  s_._quickShapeHandStroke =
      stroke && stroke->points.size() >= 2 ? DesignScreenStroke::_cloneStroke(*stroke) : nullptr;
}

void DesignScreenStrokeGesture::_heldStrokeOnTrial(bool eraser, bool penPhase) {
  const DrawStrokePtr whole = _trattoInteroDelGesto();
  if (eraser) _annullaGommaViva();
  const DrawStrokePtr live = s_._liveStroke;
  std::vector<QPointF> points;
  if (live)
    for (const StrokePoint& p : live->points) points.push_back(p.position());
  std::optional<QuickShapeGeometry> shape = std::exchange(s_._quickShapeHeld, std::nullopt);
  s_._liveStroke = nullptr;
  CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
  s_._lastSamplerTime.reset();
  s_._lastStabilizerTime.reset();
  s_._fingerStrokeStartedAt.reset();
  s_._quickShapeArmed = false;
  // The segments a long stroke committed on the way leave the layer: the trial stands for
  // the whole gesture, and keeping it by hand lays the whole stroke again.
  if (!s_._gestureStrokeSegments.empty()) {
    const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
    CanvasPointerStrokeTeardown(s_)._discardGestureSegments(layer ? layer->id : QString());
    if (layer) DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
  } else {
    CanvasPointerStrokeCommit(s_)._takeGestureSegmentsCreatedLayer();
  }
  if (!shape && points.size() < 2) {
    if (penPhase)
      pointerTrace(s_, "ptr.up.quick_shape_too_short", {{"pts", static_cast<int>(points.size())}});
    return;
  }
  if (!shape) {
    shape = ShapeRecognizer::recognize(points, s_._quickShapeStrength / 100.0,
                                       {.strokeWidth = CanvasStateAccessors(s_)._penWidth()});
  }
  if (penPhase)
    pointerTrace(s_, "ptr.up.quick_shape_recognized",
                 {{"pts", static_cast<int>(points.size())}, {"shape", static_cast<int>(shape->kind)}});
  _mettiFormaInProva(*shape, penPhase ? whole : nullptr);
  _quickShapeInModifica(*shape, points, eraser ? nullptr : whole);
}

}  // namespace orv::ui
