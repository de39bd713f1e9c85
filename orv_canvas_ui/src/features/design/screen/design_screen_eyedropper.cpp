#include "orv_canvas_ui/src/features/design/screen/design_screen_eyedropper.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_moves.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {
namespace {

// Left and top inside, right and bottom not.
bool insideSceneBounds(const ImageElement& image, QPointF p) {
  const QRectF box = imageSceneBounds(image);
  return p.x() >= box.left() && p.x() < box.right() && p.y() >= box.top() && p.y() < box.bottom();
}

std::optional<QColor> withAlphaTimes(QColor colour, double factor) {
  colour.setAlphaF(std::clamp(colour.alphaF() * factor, 0.0, 1.0));
  return colour;
}

}  // namespace

std::optional<QColor> eyedropperPixel(const QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return std::nullopt;
  const QRgb premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied
                                 ? reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]
                                 : qPremultiply(image.pixel(x, y));
  const int alpha = qAlpha(premultiplied);
  if (alpha <= kEyedropperMinAlpha) return std::nullopt;
  // Soft edges keep their hue: the stored channels are divided by the alpha again.
  const QRgb straight = qUnpremultiply(premultiplied);
  return QColor(qRed(straight), qGreen(straight), qBlue(straight), alpha);
}

void DesignScreenEyedropper::_beginEyedropper() {
  CanvasStateAccessors(s_)._eyedropperActive(true);
}

QCoro::Task<void> DesignScreenEyedropper::_applyEyedropperAtScene(QPointF scenePoint) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  DesignScreenEyedropper eyedropper(state);
  const std::optional<QColor> colour = co_await eyedropper._sampleColorAtScene(scenePoint);
  if (!alive || !colour) co_return;
  // As a colour taken from a puck: the engine's brush too, or the next stroke on the engine
  // would be drawn in the colour before and recorded in this one.
  DesignScreenColorPuck puck(state);
  puck._setInkColor(colour->rgba());
  puck._flashColorPuck();
}

QCoro::Task<std::optional<QColor>> DesignScreenEyedropper::_sampleColorAtScene(QPointF scenePoint) {
  DesignScreenState& state = s_;
  const DesignLayerListPtr list = CanvasStateAccessors(state)._docLayers();
  const std::vector<DesignLayerPtr> layers = list ? list->items() : std::vector<DesignLayerPtr>{};
  DesignScreenEyedropper eyedropper(state);
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const DesignLayerPtr& layer = *it;
    if (!layer->visible || layer->opacity <= 0.01) continue;
    QCoro::Task<std::optional<QColor>> fromImages = eyedropper._sampleColorFromLayerImages(layer, scenePoint);
    std::optional<QColor> colour = co_await std::move(fromImages);
    if (!colour) {
      QCoro::Task<std::optional<QColor>> fromInk = eyedropper._sampleColorFromLayerInk(layer, scenePoint);
      colour = co_await std::move(fromInk);
    }
    if (!colour) continue;
    const double alpha = std::clamp(colour->alphaF() * layer->opacity, 0.0, 1.0);
    if (alpha * 255 <= kEyedropperMinAlpha) continue;
    colour->setAlphaF(alpha);
    co_return colour;
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QColor>> DesignScreenEyedropper::_sampleColorFromLayerImages(DesignLayerPtr layer,
                                                                                       QPointF scenePoint) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const std::vector<ImageElementPtr> images = layer->images;
  for (auto it = images.rbegin(); it != images.rend(); ++it) {
    const ImageElementPtr image = *it;
    if (!image->image) {
      const bool reloadable = image->pixelSuDisco && image->pixelSuDisco->ricaricabile();
      if (!reloadable || !insideSceneBounds(*image, scenePoint)) continue;
      DesignScreenMemoryEvict evict(state);
      QCoro::Task<bool> reload = evict._memBudgetReloadFromBundle(image);
      co_await std::move(reload);
      if (!alive) co_return std::nullopt;
      if (!image->image) continue;
    }
    const std::optional<QPoint> pixel = scenePointToImageBitmapPixel(*image, scenePoint);
    if (!pixel) continue;
    const std::optional<QColor> colour = eyedropperPixel(*image->image, pixel->x(), pixel->y());
    if (colour) co_return withAlphaTimes(*colour, image->opacity);
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QColor>> DesignScreenEyedropper::_sampleColorFromLayerInk(DesignLayerPtr layer,
                                                                                    QPointF scenePoint) {
  if (layer->strokes.empty() && layer->machineStrokes.empty()) co_return std::nullopt;
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const QString id = layer->id;
  const auto fresh = [&state, &layer, &id] {
    const auto cursor = state._layerRasterBakeCursor.constFind(id);
    return state._layerCache.contains(id) && state._layerRasterBakeScale.value(id, 0) > 0 &&
           cursor != state._layerRasterBakeCursor.constEnd() &&
           static_cast<int>(layer->strokes.size()) <= cursor->strokes &&
           static_cast<int>(layer->machineStrokes.size()) <= cursor->machines;
  };
  if (!fresh()) {
    state._layerRasterDirtyIds.insert(id);
    DesignScreenRaster raster(state);
    co_await raster._rasterizeDirty();
    if (!alive) co_return std::nullopt;
  }
  const QImage bitmap = state._layerCache.value(id);
  const double scale = state._layerRasterBakeScale.value(id, 0);
  if (bitmap.isNull() || !(scale > 0)) co_return std::nullopt;
  const auto clampedPixel = [](double v, int size) {
    const double rounded = std::round(v);
    if (!std::isfinite(rounded)) return 0;
    return static_cast<int>(std::clamp(rounded, 0.0, double(size - 1)));
  };
  co_return eyedropperPixel(bitmap, clampedPixel(scenePoint.x() * scale, bitmap.width()),
                            clampedPixel(scenePoint.y() * scale, bitmap.height()));
}

}  // namespace orv::ui
