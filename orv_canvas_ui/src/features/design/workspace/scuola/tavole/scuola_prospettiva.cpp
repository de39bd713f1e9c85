#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_prospettiva.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv::ui {

QPointF _verso(QPointF a, QPointF b, double t) {
  return a + (b - a) * t;
}

QPointF incrocio(QPointF p1, QPointF p2, QPointF p3, QPointF p4) {
  const QPointF d1 = p2 - p1;
  const QPointF d2 = p4 - p3;
  const double den = d1.x() * d2.y() - d1.y() * d2.x();
  if (std::abs(den) < 1e-9) return p2;
  const double t = ((p3.x() - p1.x()) * d2.y() - (p3.y() - p1.y()) * d2.x()) / den;
  return p1 + d1 * t;
}

std::vector<Polilinea> scatolaUnPunto(const QRectF& fronte, QPointF fuga, double profondita) {
  const QPointF a = fronte.topLeft();
  const QPointF b = fronte.topRight();
  const QPointF c = fronte.bottomRight();
  const QPointF d = fronte.bottomLeft();
  const auto dietro = [&](QPointF p) { return p + (fuga - p) * profondita; };
  std::vector<std::pair<QPointF, QPointF>> lati;
  if (fuga.y() < fronte.top()) lati.emplace_back(a, b);
  if (fuga.y() > fronte.bottom()) lati.emplace_back(d, c);
  if (fuga.x() > fronte.right()) lati.emplace_back(b, c);
  if (fuga.x() < fronte.left()) lati.emplace_back(a, d);
  std::vector<QPointF> angoli;
  for (const auto& [p, q] : lati) {
    for (const QPointF angolo : {p, q}) {
      if (std::find(angoli.begin(), angoli.end(), angolo) == angoli.end()) angoli.push_back(angolo);
    }
  }
  std::vector<Polilinea> linee{{a, b, c, d, a}};
  for (const QPointF p : angoli) linee.push_back({p, dietro(p)});
  for (const auto& [p, q] : lati) linee.push_back({dietro(p), dietro(q)});
  return linee;
}

std::vector<Polilinea> scatolaDuePunti(QPointF alto, QPointF basso, QPointF destra, QPointF sinistra,
                                       double versoS, double versoD) {
  const QPointF giu(0, 1);
  const QPointF vs = _verso(alto, sinistra, versoS);
  const QPointF a = incrocio(basso, sinistra, vs, vs + giu);
  const QPointF vd = _verso(alto, destra, versoD);
  const QPointF b = incrocio(basso, destra, vd, vd + giu);
  std::vector<Polilinea> linee{{alto, basso}, {vs, a}, {vd, b}, {vs, alto, vd}, {a, basso, b}};
  const double orizzonte = sinistra.y();
  if (orizzonte > basso.y()) {
    linee.push_back({a, incrocio(a, destra, b, sinistra), b});
  } else if (orizzonte < alto.y()) {
    linee.push_back({vs, incrocio(vs, destra, vd, sinistra), vd});
  }
  return linee;
}

std::optional<QPointF> puntoDiFuga(QPointF posizione, QSizeF taglia) {
  if (!(taglia.width() > 0) || !(taglia.height() > 0)) return std::nullopt;
  const double x = posizione.x() / taglia.width();
  const double y = posizione.y() / taglia.height();
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return QPointF(std::clamp(x, 0.06, 0.94), std::clamp(y, 0.08, 0.92));
}

}  // namespace orv::ui
