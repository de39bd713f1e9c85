#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"

#include <QPainter>
#include <QTransform>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/screen_plane_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contorno_al_dito.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contour_cut.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/selection/contorno_al_dito.h"

namespace orv::ui {
namespace {

// Sheet coordinates to the element's pixels, as the sheet shows the element: about its
// centre, turned, flipped, its pixels stretched over its size.
QTransform sheetToPixels(const ImageElement& e, QSize pixels) {
  QTransform shown;
  shown.translate(e.position.x() + e.size.width() / 2, e.position.y() + e.size.height() / 2);
  if (e.rotation != 0) shown.rotateRadians(e.rotation);
  shown.scale(e.flipX ? -1 : 1, e.flipY ? -1 : 1);
  shown.translate(-e.size.width() / 2, -e.size.height() / 2);
  shown.scale(e.size.width() / pixels.width(), e.size.height() / pixels.height());
  return shown.inverted();
}

// The element's pixels with the path cleared out of them.
QImage cleared(const ImageElement& e, const QPainterPath& path) {
  QImage out = e.image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setTransform(sheetToPixels(e, out.size()));
  p.fillPath(path, Qt::transparent);
  p.end();
  return out;
}

}  // namespace

void DesignScreenSelectionHud::_closeContourAtStart(std::optional<QPointF> end) {
  std::vector<QPointF>& points = s_._contourPoints;
  if (s_._contourClosed || points.size() < 3) return;
  const QPointF e = end.value_or(points.back());
  if (fuoriDallaZonaDiPartenza(points.front(), e, DesignScreenContornoAlDito(s_)._contornoRaggioPartenza()))
    return;
  if (points.back() != points.front()) points.push_back(points.front());
  s_._contourClosed = true;
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenZonaSelezione(s_)._zonaDalContorno(points);
  s_._contourBlinkCtrl().repeat(true);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

std::optional<QPainterPath> DesignScreenSelectionHud::_buildClosedContourPathScene() const {
  const std::vector<QPointF>& points = s_._contourPoints;
  if (points.size() < 3) return std::nullopt;
  QPainterPath path(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
  path.closeSubpath();
  return path;
}

QCoro::Task<void> DesignScreenSelectionHud::_eraseActiveLayerPixelsInsideContour(QPainterPath path) {
  DesignScreenState& state = s_;
  const QRectF bounds = path.boundingRect();
  if (!(bounds.width() > 0) || !(bounds.height() > 0)) co_return;
  const AliveToken alive = state._aliveToken();
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  if (!layer) co_return;
  co_await DesignScreenMemoryEvict(state)._memBudgetEnsureLayerPixels(layer, bounds);
  if (!alive.isAlive()) co_return;
  for (const ImageElementPtr& e : layer->images) {
    if (!e || !e->image || e->image->isNull() || !(e->size.width() > 0) || !(e->size.height() > 0)) continue;
    // The turned rectangle, so a turned image's corners inside the contour are found too.
    if (!overlaps(sheetToPixels(*e, e->image->size()).inverted().mapRect(QRectF(e->image->rect())), bounds))
      continue;
    e->image = cleared(*e, path);
  }
}

QCoro::Task<void> DesignScreenSelectionHud::_finalizeContourCutOnLayer(QPainterPath path) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  co_await DesignScreenSelectionHud(state)._eraseActiveLayerPixelsInsideContour(path);
  if (!alive.isAlive()) co_return;
  DesignScreenContourCut(state)._removeVectorContentInsideContour(path);
  if (CanvasStateAccessors(state)._metalCanvasOverlayVisible()) {
    DesignScreenLayerThumb(state)._invalidateAllLayerThumbs();
    DesignScreenMetalDocument(state)._metalReplayDocument();
  } else {
    DesignScreenRaster(state)._invalidateAllLayerCaches();
  }
}

}  // namespace orv::ui
