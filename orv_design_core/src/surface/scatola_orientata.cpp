#include "orv_design_core/src/surface/scatola_orientata.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {

ScatolaOrientata ScatolaOrientata::attornoAlCentro(const QRectF& rect, double angolo) {
  const QPointF c = rect.center();
  // Applied to a box point in this order: to the rectangle's top-left, about the centre.
  QTransform posa = QTransform::fromTranslate(rect.left(), rect.top());
  posa *= QTransform::fromTranslate(-c.x(), -c.y());
  posa *= QTransform().rotateRadians(angolo);
  posa *= QTransform::fromTranslate(c.x(), c.y());
  return ScatolaOrientata(QRectF(0, 0, rect.width(), rect.height()), posa);
}

std::array<QPointF, 4> ScatolaOrientata::angoli() const {
  return {posa_.map(locale_.topLeft()), posa_.map(locale_.topRight()), posa_.map(locale_.bottomRight()),
          posa_.map(locale_.bottomLeft())};
}

QRectF ScatolaOrientata::aabb() const {
  return limitiDeiQuattroPunti(angoli());
}

QRectF limitiDeiQuattroPunti(const std::array<QPointF, 4>& punti) {
  double l = punti[0].x(), r = l, t = punti[0].y(), b = t;
  for (const QPointF& p : punti) {
    l = std::min(l, p.x());
    r = std::max(r, p.x());
    t = std::min(t, p.y());
    b = std::max(b, p.y());
  }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

const std::optional<QTransform>& ScatolaOrientata::inversa() const {
  if (!inversa_) {
    bool ok = false;
    const QTransform inv = posa_.inverted(&ok);
    inversa_ = ok ? std::optional(inv) : std::nullopt;
  }
  return *inversa_;
}

bool ScatolaOrientata::contiene(const QPointF& punto) const {
  const auto& inv = inversa();
  if (!inv) return false;
  const QPointF q = inv->map(punto);
  return locale_.left() <= q.x() && q.x() < locale_.right() && locale_.top() <= q.y() &&
         q.y() < locale_.bottom();
}

QPointF ruotaAttorno(const QPointF& punto, const QPointF& centro, double angolo) {
  if (angolo == 0) return punto;
  const double c = std::cos(angolo);
  const double s = std::sin(angolo);
  const double dx = punto.x() - centro.x();
  const double dy = punto.y() - centro.y();
  return {centro.x() + dx * c - dy * s, centro.y() + dx * s + dy * c};
}

}  // namespace orv
