#include "orv_design_core/src/gpu/motore/records/vista_sullo_schermo.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
double parteFrazionaria(double v) {
  return v - std::floor(v);
}
}  // namespace

std::optional<VistaSulloSchermo> VistaSulloSchermo::daMatrice(const std::array<double, 16>& m) {
  if (m[3] != 0 || m[7] != 0 || m[15] != 1) return std::nullopt;
  const double det = m[0] * m[5] - m[4] * m[1];
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
  return VistaSulloSchermo{m[0], m[1], m[4], m[5], m[12], m[13]};
}

bool VistaSulloSchermo::_vicine(double p, double q) {
  const double d = std::abs(p - q);
  return d <= 0.01 || d >= 0.99;
}

bool VistaSulloSchermo::stessaPosa(const VistaSulloSchermo& o) const {
  const double t = (std::abs(a) + std::abs(b) + std::abs(c) + std::abs(d)) * 5e-6;
  // Written as "at most", so a not-a-number difference fails.
  const auto entro = [t](double x, double y) { return std::abs(x - y) <= t; };
  return entro(a, o.a) && entro(b, o.b) && entro(c, o.c) && entro(d, o.d) &&
         _vicine(parteFrazionaria(tx), parteFrazionaria(o.tx)) &&
         _vicine(parteFrazionaria(ty), parteFrazionaria(o.ty));
}

QTransform VistaSulloSchermo::nelPezzo() const {
  return QTransform(a, b, c, d, parteFrazionaria(tx), parteFrazionaria(ty));
}

QTransform VistaSulloSchermo::dalPezzo() const {
  const double det = a * d - c * b;
  const double fx = parteFrazionaria(tx);
  const double fy = parteFrazionaria(ty);
  return QTransform(d / det, -b / det, -c / det, a / det, -(d / det * fx - c / det * fy),
                    -(-b / det * fx + a / det * fy));
}

QRect VistaSulloSchermo::copre(const QRectF& r) const {
  const QTransform m = nelPezzo();
  const QPointF p[] = {m.map(r.topLeft()), m.map(r.topRight()), m.map(r.bottomLeft()),
                       m.map(r.bottomRight())};
  double x0 = p[0].x(), x1 = p[0].x(), y0 = p[0].y(), y1 = p[0].y();
  for (const QPointF& q : p) {
    x0 = std::min(x0, q.x());
    x1 = std::max(x1, q.x());
    y0 = std::min(y0, q.y());
    y1 = std::max(y1, q.y());
  }
  const int left = static_cast<int>(std::floor(x0));
  const int top = static_cast<int>(std::floor(y0));
  return QRect(left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top);
}

std::array<double, 16> VistaSulloSchermo::_matrice(double x, double y) const {
  return {a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
}

}  // namespace orv
