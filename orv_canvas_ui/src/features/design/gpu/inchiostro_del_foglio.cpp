#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio.h"

#include <cmath>

namespace orv::ui {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return (h ^ v) * 1099511628211ULL;
}

// Strokes are told apart by their serials, never by address: a freed stroke's address can be
// handed to a new stroke of the same size. A stroke edited in place keeps its serial, so its
// samples' revision (draw strokes) or dot count (machine strokes) is mixed in too.
template <typename Ptr, typename Version>
std::uint64_t identities(const std::vector<Ptr>& items, Version version) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const Ptr& p : items) {
    if (!p) {
      h = mix(h, 0);
      continue;
    }
    h = mix(h, p->identita.valore());
    h = mix(h, version(*p));
  }
  return h;
}

}  // namespace

std::uint64_t firmaDeiLivelli(const std::vector<DesignLayerPtr>& layers) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const DesignLayerPtr& layer : layers) {
    if (!layer) continue;
    h = mix(h, qHash(layer->id));
    h = mix(h, layer->visible ? 1 : 0);
    h = mix(h, layer->strokes.size());
    h = mix(h, identities(layer->strokes, [](const DrawStroke& s) { return s.points.revisione(); }));
    h = mix(h, layer->machineStrokes.size());
    h = mix(h, identities(layer->machineStrokes, [](const MachineStroke& m) { return m.dots.size(); }));
  }
  return h;
}

bool InchiostroDelFoglio::copre(const QRectF& visibile, double zoom) const {
  if (!finestra) return true;
  const QRectF grown = finestra->adjusted(-0.5, -0.5, 0.5, 0.5);
  const auto inside = [&grown](QPointF p) {
    return p.x() >= grown.left() && p.x() <= grown.right() && p.y() >= grown.top() && p.y() <= grown.bottom();
  };
  return inside(visibile.topLeft()) && inside(visibile.bottomRight()) &&
         std::abs(zoom / zoomFinestra - 1.0) < 0.005;
}

}  // namespace orv::ui
