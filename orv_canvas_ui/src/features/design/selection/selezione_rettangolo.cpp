#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

// Every kind is taken from this share on; 0.6 itself must pass whatever the rounding.
constexpr double kSoglia = 0.599999999;

double lunghezza(QPointF a, QPointF b) {
  return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// The part of the segment inside the rectangle (Liang-Barsky), as a length.
double dentroDelSegmento(QPointF a, QPointF b, const QRectF& r) {
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return 0;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return 0;
  }
  return (t1 - t0) * lunghezza(a, b);
}

double area(const QPolygonF& poly) {
  double twice = 0;
  for (int i = 0; i < poly.size(); ++i) {
    const QPointF& a = poly[i];
    const QPointF& b = poly[(i + 1) % poly.size()];
    twice += a.x() * b.y() - b.x() * a.y();
  }
  return std::abs(twice) / 2;
}

bool contiene(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

bool presoIlTratto(const DrawStroke& stroke, const QRectF& rect) {
  std::vector<QPointF> punti;
  punti.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points) punti.push_back(p.position());
  return !punti.empty() && frazioneLineaDentro(punti, rect) >= kSoglia;
}

bool presoIlTrattoMacchina(const MachineStroke& stroke, const QRectF& rect) {
  if (stroke.dots.empty()) return false;
  const auto dentro = std::count_if(stroke.dots.begin(), stroke.dots.end(),
                                    [&](const MachineDot& d) { return contiene(rect, d.position); });
  return static_cast<double>(dentro) / static_cast<double>(stroke.dots.size()) >= kSoglia;
}

bool immagineSelezionabile(const ImageElement& image) {
  return !image.locked && image.size.width() > 0 && image.size.height() > 0;
}

}  // namespace

double frazioneLineaDentro(const std::vector<QPointF>& punti, const QRectF& rect) {
  if (punti.empty()) return 0;
  double tutta = 0;
  double dentro = 0;
  for (size_t i = 1; i < punti.size(); ++i) {
    tutta += lunghezza(punti[i - 1], punti[i]);
    dentro += dentroDelSegmento(punti[i - 1], punti[i], rect);
  }
  if (!(tutta > 0)) return contiene(rect, punti.front()) ? 1.0 : 0.0;
  return std::clamp(dentro / tutta, 0.0, 1.0);
}

double frazioneAreaDentro(const std::vector<QPointF>& angoli, const QRectF& rect) {
  const QPolygonF poly(QList<QPointF>(angoli.begin(), angoli.end()));
  const double tutta = area(poly);
  if (!(tutta > 0)) return 0;
  return std::clamp(area(poly.intersected(QPolygonF(rect))) / tutta, 0.0, 1.0);
}

std::vector<QPointF> angoliImmagine(const ImageElement& image) {
  const QRectF r = image.rect();
  const QPointF c = r.center();
  const double cs = std::cos(image.rotation);
  const double sn = std::sin(image.rotation);
  std::vector<QPointF> out;
  for (const QPointF& p : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}) {
    const QPointF d = p - c;
    out.emplace_back(c.x() + d.x() * cs - d.y() * sn, c.y() + d.x() * sn + d.y() * cs);
  }
  return out;
}

SelezioneRettangolo sceltaNelRettangolo(const DesignLayer& layer, const QRectF& rect) {
  SelezioneRettangolo out;
  out.layerId = layer.id;
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (stroke && presoIlTratto(*stroke, rect)) out.tratti.push_back(stroke);
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    if (stroke && presoIlTrattoMacchina(*stroke, rect)) out.trattiMacchina.push_back(stroke);
  }
  for (const ImageElementPtr& image : layer.images) {
    if (image && immagineSelezionabile(*image) && frazioneAreaDentro(angoliImmagine(*image), rect) >= kSoglia)
      out.immagini.push_back(image->id);
  }
  const bool soloGomme =
      std::all_of(out.tratti.begin(), out.tratti.end(), [](const DrawStrokePtr& s) { return s->isEraser; });
  if (out.trattiMacchina.empty() && out.immagini.empty() && out.testi.empty() && soloGomme)
    out.tratti.clear();
  return out;
}

SelezioneRettangolo tuttoIlLayer(const DesignLayer& layer) {
  SelezioneRettangolo out;
  out.layerId = layer.id;
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (stroke) out.tratti.push_back(stroke);
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    if (stroke) out.trattiMacchina.push_back(stroke);
  }
  for (const ImageElementPtr& image : layer.images) {
    if (image && immagineSelezionabile(*image)) out.immagini.push_back(image->id);
  }
  for (const TextElementPtr& text : layer.texts) {
    if (text) out.testi.push_back(text->id);
  }
  return out;
}

}  // namespace orv::ui
