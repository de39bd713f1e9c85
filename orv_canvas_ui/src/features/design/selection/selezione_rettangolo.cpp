#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/selection/list_holds.h"
#include "orv_canvas_ui/src/features/design/selection/membri.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_testi.h"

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

// Needle hits: the left and top edges inside, the right and bottom ones outside.
bool contiene(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// The measured fractions: every edge inside.
bool dentroConIBordi(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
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

// The rectangle's corners from the top-left on, turned by the angle about its centre.
std::vector<QPointF> angoliGirati(const QRectF& r, double rotation) {
  const QPointF c = r.center();
  const double cs = std::cos(rotation);
  const double sn = std::sin(rotation);
  std::vector<QPointF> out;
  for (const QPointF& p : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}) {
    const QPointF d = p - c;
    out.emplace_back(c.x() + d.x() * cs - d.y() * sn, c.y() + d.x() * sn + d.y() * cs);
  }
  return out;
}

template <typename P>
bool tuttiIn(const std::vector<P>& parte, const std::vector<P>& tutti) {
  if (parte.empty()) return true;
  const Membri<P> membri(tutti);
  return std::all_of(parte.begin(), parte.end(), [&](const P& item) { return membri.tiene(item); });
}

bool immagineSelezionabile(const ImageElement& image) {
  return !image.locked && image.size.width() > 0 && image.size.height() > 0;
}

}  // namespace

std::vector<QPointF> angoliTesto(const TextElement& text, QSizeF canvasSize) {
  return angoliGirati(text.scatolaNonRuotata(canvasSize), text.rotation);
}

double frazioneLineaDentro(const std::vector<QPointF>& punti, const QRectF& rect) {
  if (punti.empty()) return 0;
  double tutta = 0;
  double dentro = 0;
  for (size_t i = 1; i < punti.size(); ++i) {
    tutta += lunghezza(punti[i - 1], punti[i]);
    dentro += dentroDelSegmento(punti[i - 1], punti[i], rect);
  }
  if (!(tutta > 0)) return dentroConIBordi(rect, punti.front()) ? 1.0 : 0.0;
  return std::clamp(dentro / tutta, 0.0, 1.0);
}

double frazioneAreaDentro(const std::vector<QPointF>& angoli, const QRectF& rect) {
  const QPolygonF poly(QList<QPointF>(angoli.begin(), angoli.end()));
  const double tutta = area(poly);
  if (!(tutta > 1e-9)) {
    // Too thin to measure: taken whole when every point is in.
    return !angoli.empty() && std::all_of(angoli.begin(), angoli.end(),
                                          [&](QPointF p) { return dentroConIBordi(rect, p); })
               ? 1.0
               : 0.0;
  }
  return std::clamp(area(poly.intersected(QPolygonF(rect))) / tutta, 0.0, 1.0);
}

std::vector<QPointF> angoliImmagine(const ImageElement& image) {
  return angoliGirati(image.rect(), image.rotation);
}

SelezioneRettangolo sceltaNelRettangolo(const DesignLayer& layer, const QRectF& rect) {
  return sceltaNelRettangolo(std::nullopt, layer, rect, nullptr);
}

SelezioneRettangolo sceltaNelRettangolo(std::optional<QSizeF> canvasSize, const DesignLayer& layer,
                                        const QRectF& rect, const std::set<QString>* inModifica) {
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
  if (canvasSize) {
    for (const TextElementPtr& text : layer.texts) {
      if (!text || (inModifica && inModifica->count(text->id))) continue;
      if (frazioneAreaDentro(angoliTesto(*text, *canvasSize), rect) >= kSoglia) out.testi.push_back(text->id);
    }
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

std::optional<QRectF> limitiSelezione(const SelezioneRettangolo& selezione, const DesignLayer& layer,
                                      std::optional<QSizeF> canvasSize) {
  QRectF united;
  bool any = false;
  const auto add = [&](const QRectF& r) {
    united = any ? united.united(r) : r;
    any = true;
  };
  const auto square = [](QPointF c, double half) {
    return QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half);
  };
  const Membri<DrawStrokePtr> tratti(selezione.tratti);
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (!tratti.tiene(stroke) || stroke->isEraser) continue;
    const double half = stroke->width * stroke->widthScale + 8;
    for (const StrokePoint& p : stroke->points) add(square(p.position(), half));
  }
  const Membri<MachineStrokePtr> trattiMacchina(selezione.trattiMacchina);
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    if (!trattiMacchina.tiene(stroke)) continue;
    for (const MachineDot& dot : stroke->dots) add(square(dot.position, dot.r + 4));
  }
  for (const ImageElementPtr& image : layer.images) {
    if (!listHolds(selezione.immagini, image->id)) continue;
    for (const QPointF& corner : angoliImmagine(*image)) add(square(corner, 0.5));
  }
  if (canvasSize) {
    for (const TextElementPtr& text : layer.texts) {
      if (!listHolds(selezione.testi, text->id)) continue;
      const std::vector<QPointF> corners = angoliTesto(*text, *canvasSize);
      add(QPolygonF(QList<QPointF>(corners.begin(), corners.end())).boundingRect());
    }
  }
  if (!any) return std::nullopt;
  return united.adjusted(-2, -2, 2, 2);
}

bool selezioneAncoraValidaIn(const SelezioneRettangolo& selezione, const DesignLayer& layer) {
  if (selezione.layerId != layer.id) return false;
  if (!tuttiIn(selezione.tratti, layer.strokes) || !tuttiIn(selezione.trattiMacchina, layer.machineStrokes))
    return false;
  const auto hasId = [](const auto& list, const QString& id) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e->id == id; });
  };
  for (const QString& id : selezione.immagini) {
    if (!hasId(layer.images, id)) return false;
  }
  for (const QString& id : selezione.testi) {
    if (!hasId(layer.texts, id)) return false;
  }
  return true;
}

bool selezioneCopreTutto(const SelezioneRettangolo& selezione, const DesignLayer& layer) {
  if (selezione.layerId != layer.id) return false;
  if (selezione.tratti.size() != layer.strokes.size() ||
      selezione.trattiMacchina.size() != layer.machineStrokes.size() ||
      selezione.immagini.size() != layer.images.size() || selezione.testi.size() != layer.texts.size())
    return false;
  if (!tuttiIn(layer.strokes, selezione.tratti) || !tuttiIn(layer.machineStrokes, selezione.trattiMacchina))
    return false;
  const auto heldId = [](const std::vector<QString>& ids, const QString& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  return std::all_of(layer.images.begin(), layer.images.end(),
                     [&](const ImageElementPtr& image) { return heldId(selezione.immagini, image->id); }) &&
         std::all_of(layer.texts.begin(), layer.texts.end(),
                     [&](const TextElementPtr& text) { return heldId(selezione.testi, text->id); });
}

void scalaTestoPreso(TextElement& text, QSizeF canvasSize, const std::function<QPointF(QPointF)>& mappa,
                     double k) {
  const QPointF target = mappa(text.scatolaNonRuotata(canvasSize).center());
  text.wrapWidth = text.wrapWidthForCanvas(canvasSize) * k;
  text.fontSize = std::clamp(text.fontSize * k, 4.0, 800.0);
  if (text.mode == TextElementMode::circular)
    text.circularRadius = std::clamp(text.circularRadius * k, 24.0, 800.0);
  text.outlineWidth *= k;
  for (QPointF& p : text.linePoints) p *= k;
  text.position += target - text.scatolaNonRuotata(canvasSize).center();
}

void giraTestoPreso(TextElement& text, QSizeF canvasSize, const std::function<QPointF(QPointF)>& mappa,
                    double angolo) {
  const QPointF c = text.scatolaNonRuotata(canvasSize).center();
  text.wrapWidth = text.wrapWidthForCanvas(canvasSize);
  text.position += mappa(c) - c;
  text.rotation += angolo;
}

}  // namespace orv::ui
