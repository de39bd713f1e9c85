#include "orv_design_core/src/pen_input/campioni_dal_vivo.h"

#include <cmath>

namespace orv {
namespace {

double norma2(QPointF p) {
  return p.x() * p.x() + p.y() * p.y();
}

// The turn and scale (c, s) that take the stored first-to-last vector onto the present one.
struct Posa {
  QPointF daR0;
  QPointF aP0;
  double c = 1;
  double s = 0;

  QPointF di(QPointF q) const {
    const QPointF d = q - daR0;
    return aP0 + QPointF(c * d.x() - s * d.y(), s * d.x() + c * d.y());
  }
};

std::optional<Posa> posaDi(const std::array<QPointF, 3>& r, const std::vector<QPointF>& p) {
  const QPointF u = r[2] - r[0];
  const QPointF v = p[2] - p[0];
  Posa posa{r[0], p[0]};
  const double uu = norma2(u);
  if (uu >= 1e-6) {
    posa.c = (u.x() * v.x() + u.y() * v.y()) / uu;
    posa.s = (u.x() * v.y() - u.y() * v.x()) / uu;
  } else if (std::sqrt(norma2(v)) > 0.75) {
    return std::nullopt;
  }
  if (std::sqrt(norma2(posa.di(r[1]) - p[1])) > 0.75) return std::nullopt;
  return posa;
}

bool fuoriDal(QPointF q, const std::optional<QSizeF>& limite) {
  return limite && (q.x() < 0 || q.y() < 0 || q.x() > limite->width() || q.y() > limite->height());
}

}  // namespace

std::optional<QPointF> CampioniDalVivo::soloSpostatoDi(const std::vector<QPointF>& presenti) const {
  if (presenti.size() != 3 || campioni.size() < 6) return std::nullopt;
  const QPointF d = presenti[0] - riferimenti[0];
  if (norma2(d) < 1e-12) return std::nullopt;
  for (std::size_t i = 1; i < 3; ++i)
    if (std::sqrt(norma2(riferimenti[i] + d - presenti[i])) > 0.001) return std::nullopt;
  return d;
}

std::optional<std::vector<double>> CampioniDalVivo::allaPosaDi(const std::vector<QPointF>& presenti,
                                                               const std::optional<QSizeF>& limite) const {
  if (presenti.size() != 3 || campioni.size() < 6) return std::nullopt;
  const std::optional<Posa> posa = posaDi(riferimenti, presenti);
  if (!posa) return std::nullopt;
  const double theta = std::atan2(posa->s, posa->c);
  if (std::abs(theta) < 1e-9 && std::abs(posa->c - 1) < 1e-9 && norma2(presenti[0] - riferimenti[0]) < 1e-12)
    return campioni;
  std::vector<double> out = campioni;
  for (std::size_t i = 0; i + 5 < out.size(); i += 6) {
    const QPointF q = posa->di(QPointF(out[i], out[i + 1]));
    if (fuoriDal(q, limite)) return std::nullopt;
    out[i] = q.x();
    out[i + 1] = q.y();
    out[i + 4] += theta;
  }
  return out;
}

}  // namespace orv
