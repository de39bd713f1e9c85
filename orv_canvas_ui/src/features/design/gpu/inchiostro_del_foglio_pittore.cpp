#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio_pittore.h"

#include <algorithm>
#include <memory>

namespace orv::ui {
namespace {

bool inside(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

// The strokes and machine strokes of the layer that reach outside the rectangle, in order.
std::pair<std::vector<DrawStrokePtr>, std::vector<MachineStrokePtr>> strokesOutside(const DesignLayer& layer,
                                                                                    const QRectF& grown) {
  std::pair<std::vector<DrawStrokePtr>, std::vector<MachineStrokePtr>> out;
  for (const DrawStrokePtr& s : layer.strokes) {
    if (s && std::any_of(s->points.begin(), s->points.end(),
                         [&](const StrokePoint& p) { return !inside(grown, p.position()); }))
      out.first.push_back(s);
  }
  for (const MachineStrokePtr& m : layer.machineStrokes) {
    if (m && std::any_of(m->dots.begin(), m->dots.end(),
                         [&](const MachineDot& d) { return !inside(grown, d.position); }))
      out.second.push_back(m);
  }
  return out;
}

}  // namespace

std::optional<std::map<QString, QRectF>> rettangoliDi(const InchiostroDelFoglio& ink) {
  if (!ink.finestra) return std::nullopt;
  std::map<QString, QRectF> out;
  for (auto it = ink.cache.cbegin(); it != ink.cache.cend(); ++it) out.emplace(it.key(), *ink.finestra);
  return out;
}

std::vector<DesignLayerPtr> fuoriDallaFinestra(InchiostroDelFoglio& ink,
                                               const std::vector<DesignLayerPtr>& layers) {
  if (!ink.finestra) return layers;
  const QRectF grown = ink.finestra->adjusted(-2, -2, 2, 2);
  std::vector<DesignLayerPtr> out;
  out.reserve(layers.size());
  for (const DesignLayerPtr& layer : layers) {
    if (!layer) continue;
    auto found = ink.trattiFuori.find(layer->id);
    if (found == ink.trattiFuori.end())
      found = ink.trattiFuori.insert(layer->id, strokesOutside(*layer, grown));
    auto reduced = std::make_shared<DesignLayer>(*layer);
    reduced->strokes = found->first;
    reduced->machineStrokes = found->second;
    // The mask stays: what it hides inside the window stays hidden outside it too.
    out.push_back(std::move(reduced));
  }
  return out;
}

void conInchiostroDelFoglio(DesignCanvasPainterInputs& in, const InchiostroDelFoglio& ink) {
  auto images = std::make_shared<std::map<QString, QImage>>();
  for (auto it = ink.cache.cbegin(); it != ink.cache.cend(); ++it) images->emplace(it.key(), it.value());
  auto cursors = std::make_shared<std::map<QString, LayerRasterBakeCursor>>();
  for (auto it = ink.cursor.cbegin(); it != ink.cursor.cend(); ++it) cursors->emplace(it.key(), it.value());
  in.layerRasterCache = std::move(images);
  in.layerRasterBakeCursor = std::move(cursors);
  if (auto rects = rettangoliDi(ink))
    in.layerRasterCacheRect = std::make_shared<const std::map<QString, QRectF>>(std::move(*rects));
  in.layerRasterViewScale = ink.scalaDelloSchermo;
}

}  // namespace orv::ui
