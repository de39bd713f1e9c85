#include "orv_canvas_ui/src/features/design/selection/cattura_per_ai.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/selection/list_holds.h"
#include "orv_canvas_ui/src/features/design/selection/membri.h"

namespace orv::ui {

std::optional<QRectF> ritaglioPerAi(const std::optional<QRectF>& bounds, QSizeF canvasSize) {
  if (!bounds) return std::nullopt;
  const QRectF& b = *bounds;
  const double edges[] = {b.left(), b.top(), b.right(), b.bottom()};
  if (!std::all_of(std::begin(edges), std::end(edges), [](double v) { return std::isfinite(v); }))
    return std::nullopt;
  if (!(b.left() < b.right()) || !(b.top() < b.bottom())) return std::nullopt;
  const double margin = 0.04 * std::max(b.width(), b.height());
  const double left = std::max(b.left() - margin, 0.0);
  const double top = std::max(b.top() - margin, 0.0);
  const double right = std::min(b.right() + margin, canvasSize.width());
  const double bottom = std::min(b.bottom() + margin, canvasSize.height());
  if (!(right - left >= 1) || !(bottom - top >= 1)) return std::nullopt;
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QImage ritagliaDalFoglio(const QImage& raster, QSizeF canvasSize, const QRectF& crop) {
  const double s = canvasSize.width() > 0 ? raster.width() / canvasSize.width() : 1.0;
  const double left = std::clamp(std::floor(crop.left() * s), 0.0, double(raster.width()));
  const double top = std::clamp(std::floor(crop.top() * s), 0.0, double(raster.height()));
  const double right = std::clamp(std::ceil(crop.right() * s), 0.0, double(raster.width()));
  const double bottom = std::clamp(std::ceil(crop.bottom() * s), 0.0, double(raster.height()));
  const int width = std::max(1, static_cast<int>(std::round(right - left)));
  const int height = std::max(1, static_cast<int>(std::round(bottom - top)));
  QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(0, 0, width, height), raster, QRectF(left, top, right - left, bottom - top));
  return out;
}

ImageElementPtr immagineSolaDellaSelezione(const std::optional<SelezioneRettangolo>& selection,
                                           const DesignLayer& layer) {
  if (!selection || selection->layerId != layer.id) return nullptr;
  if (selection->immagini.size() != 1 || !selection->tratti.empty() || !selection->trattiMacchina.empty() ||
      !selection->testi.empty())
    return nullptr;
  const auto it = std::find_if(layer.images.begin(), layer.images.end(), [&](const ImageElementPtr& image) {
    return image->id == selection->immagini[0];
  });
  if (it == layer.images.end() || !(*it)->image) return nullptr;
  const ImageElement& image = **it;
  if (std::abs(image.rotation) > 1e-6 || image.flipX || image.flipY) return nullptr;
  return *it;
}

DesignLayerPtr soloLaSelezione(const SelezioneRettangolo& selection, const DesignLayer& layer) {
  auto out = std::make_shared<DesignLayer>();
  out->name = layer.name;
  out->id = layer.id;
  out->opacity = layer.opacity;
  out->blendMode = layer.blendMode;
  out->layerKind = layer.layerKind;
  const Membri<DrawStrokePtr> tratti(selection.tratti);
  const Membri<MachineStrokePtr> aghi(selection.trattiMacchina);
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (tratti.tiene(stroke)) out->strokes.push_back(stroke);
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    if (aghi.tiene(stroke)) out->machineStrokes.push_back(stroke);
  }
  for (const ImageElementPtr& image : layer.images) {
    if (listHolds(selection.immagini, image->id)) out->images.push_back(image);
  }
  for (const TextElementPtr& text : layer.texts) {
    if (listHolds(selection.testi, text->id)) out->texts.push_back(text);
  }
  return out;
}

}  // namespace orv::ui
