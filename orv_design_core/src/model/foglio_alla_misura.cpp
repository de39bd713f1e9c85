#include "orv_design_core/src/model/foglio_alla_misura.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

constexpr double kMinSide = 8;

void portaTratto(DrawStroke& stroke, double f) {
  for (StrokePoint& p : stroke.points.modifica()) p = p.spostato(p.position() * f);
  stroke.width *= f;
  if (stroke.agoPx) *stroke.agoPx *= f;
  stroke.vivo.reset();
}

void portaTesto(TextElement& text, QSizeF old, double f) {
  if (!text.wrapWidth || *text.wrapWidth <= 0) {
    text.wrapWidth = std::clamp(old.width() - text.position.x(), 120.0, 560.0);
  }
  text.position *= f;
  text.fontSize *= f;
  *text.wrapWidth *= f;
  text.circularRadius *= f;
  text.outlineWidth *= f;
  for (QPointF& p : text.linePoints) p *= f;
}

}  // namespace

bool FoglioAllaMisura::haContenuto(const std::vector<DesignLayerPtr>& layers) {
  return std::any_of(layers.begin(), layers.end(), [](const DesignLayerPtr& l) {
    return l &&
           (!l->strokes.empty() || !l->machineStrokes.empty() || !l->texts.empty() || !l->images.empty());
  });
}

std::optional<double> FoglioAllaMisura::fattore(const std::optional<QSizeF>& old, QSizeF next) {
  if (!old) return std::nullopt;
  const double ow = old->width(), oh = old->height(), nw = next.width(), nh = next.height();
  if (!(ow >= kMinSide && oh >= kMinSide && nw >= kMinSide && nh >= kMinSide)) return std::nullopt;
  const double fw = nw / ow, fh = nh / oh;
  if (!std::isfinite(fw) || !std::isfinite(fh) || std::abs(fw / fh - 1) > 0.01) return std::nullopt;
  if (std::abs(fw - 1) < 1e-6) return std::nullopt;
  return fw;
}

void FoglioAllaMisura::porta(const std::vector<DesignLayerPtr>& layers, QSizeF old, double f) {
  if (!std::isfinite(f) || f <= 0) return;
  for (const DesignLayerPtr& layer : layers) {
    if (!layer) continue;
    for (const DrawStrokePtr& s : layer->strokes) {
      if (s) portaTratto(*s, f);
    }
    for (const MachineStrokePtr& m : layer->machineStrokes) {
      if (!m) continue;
      for (MachineDot& d : m->dots) {
        d.position *= f;
        d.r *= f;
      }
    }
    for (const TextElementPtr& t : layer->texts) {
      if (t) portaTesto(*t, old, f);
    }
    for (const ImageElementPtr& image : layer->images) {
      if (!image) continue;
      image->position *= f;
      image->size *= f;
    }
  }
}

}  // namespace orv
