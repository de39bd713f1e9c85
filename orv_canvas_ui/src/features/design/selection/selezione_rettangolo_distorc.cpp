#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_distorc.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/selection/list_holds.h"

namespace orv::ui {
QPointF centroDelTesto(const TextElement& text, QSizeF canvasSize) {
  QRectF box = text._scatolaSenzaContorno(canvasSize);
  if (text.outlineWidth > 0)
    box.adjust(-text.outlineWidth, -text.outlineWidth, text.outlineWidth, text.outlineWidth);
  return box.center();
}

std::array<QPointF, 4> angoliDelBitmap(const ImageElement& image) {
  const std::vector<QPointF> c = angoliImmagine(image);
  std::array<QPointF, 4> out{c[0], c[1], c[2], c[3]};
  if (image.flipX) {
    std::swap(out[0], out[1]);
    std::swap(out[2], out[3]);
  }
  if (image.flipY) std::reverse(out.begin(), out.end());
  return out;
}

DistorsioneSelezione DistorsioneSelezione::da(const SelezioneRettangolo& selezione, const DesignLayer& layer,
                                              const QRectF& rettangolo, std::optional<QSizeF> canvasSize) {
  DistorsioneSelezione out;
  out.rettangolo = rettangolo;
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (!listHolds(selezione.tratti, stroke)) continue;
    out.puntiOriginali.emplace_back(stroke,
                                    std::vector<StrokePoint>(stroke->points.begin(), stroke->points.end()));
    if (stroke->zona) out.zoneOriginali.emplace_back(stroke, *stroke->zona);
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    if (listHolds(selezione.trattiMacchina, stroke)) out.puntiAgo.emplace_back(stroke, stroke->dots);
  }
  for (const ImageElementPtr& image : layer.images) {
    if (listHolds(selezione.immagini, image->id))
      out.angoliImmagini.insert(image->id, angoliDelBitmap(*image));
  }
  if (canvasSize) {
    for (const TextElementPtr& text : layer.texts) {
      if (listHolds(selezione.testi, text->id))
        out.centriTesti.insert(text->id, centroDelTesto(*text, *canvasSize));
    }
  }
  return out;
}

QPointF DistorsioneSelezione::mappa(QPointF point, const ImageWarpQuad& quad) const {
  const double w = rettangolo.width() == 0 ? 1 : rettangolo.width();
  const double h = rettangolo.height() == 0 ? 1 : rettangolo.height();
  const double u = (point.x() - rettangolo.left()) / w;
  const double v = (point.y() - rettangolo.top()) / h;
  return quad.topLeft() * ((1 - u) * (1 - v)) + quad.topRight() * (u * (1 - v)) +
         quad.bottomRight() * (u * v) + quad.bottomLeft() * ((1 - u) * v);
}

std::optional<ImageWarpQuad> DistorsioneSelezione::quadImmagine(const QString& imageId,
                                                                const ImageWarpQuad& quad) const {
  const auto it = angoliImmagini.constFind(imageId);
  if (it == angoliImmagini.constEnd()) return std::nullopt;
  const std::array<QPointF, 4>& c = *it;
  return ImageWarpQuad(mappa(c[0], quad), mappa(c[1], quad), mappa(c[2], quad), mappa(c[3], quad));
}

void DistorsioneSelezione::applica(DesignLayer& layer, const ImageWarpQuad& quad,
                                   std::optional<QSizeF> canvasSize) const {
  const auto map = [&](const QPointF& p) { return mappa(p, quad); };
  for (const auto& [stroke, start] : puntiOriginali) {
    std::vector<StrokePoint>& points = stroke->points.modifica();
    const size_t n = std::min(start.size(), points.size());
    for (size_t i = 0; i < n; ++i) points[i] = start[i].spostato(map(start[i].position()));
  }
  for (const auto& [stroke, zona] : zoneOriginali) stroke->zona = zona.mappata(map);
  for (const auto& [stroke, start] : puntiAgo) {
    const size_t n = std::min(start.size(), stroke->dots.size());
    for (size_t i = 0; i < n; ++i) {
      stroke->dots[i] = start[i];
      stroke->dots[i].position = map(start[i].position);
    }
  }
  if (!canvasSize) return;
  for (const TextElementPtr& text : layer.texts) {
    const auto it = centriTesti.constFind(text->id);
    if (it == centriTesti.constEnd()) continue;
    text->wrapWidth = text->wrapWidthForCanvas(*canvasSize);
    text->position += map(*it) - centroDelTesto(*text, *canvasSize);
  }
}

}  // namespace orv::ui
