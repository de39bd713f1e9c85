#include "orv_design_core/src/forma_rapida/misure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

double cross(QPointF a, QPointF b) {
  return a.x() * b.y() - a.y() * b.x();
}

QPointF centroid(const std::vector<QPointF>& p, size_t from, size_t to) {
  QPointF sum;
  for (size_t i = from; i <= to; ++i) sum += p[i];
  return sum / static_cast<double>(to - from + 1);
}

// The angle of the principal axis of points from..to about their centroid m.
double principalAngle(const std::vector<QPointF>& p, size_t from, size_t to, QPointF m) {
  double suu = 0, svv = 0, suv = 0;
  for (size_t i = from; i <= to; ++i) {
    const QPointF d = p[i] - m;
    suu += d.x() * d.x();
    svv += d.y() * d.y();
    suv += d.x() * d.y();
  }
  return std::atan2(2.0 * suv, suu - svv) / 2.0;
}

QPointF rightHanded(QPointF a) {
  return (a.x() < 0 || (a.x() == 0 && a.y() < 0)) ? -a : a;
}

// Gradient steps on the geometric circle error, starting from the algebraic centre.
QPointF refinedCentre(const std::vector<QPointF>& p, QPointF centre) {
  const double n = static_cast<double>(p.size());
  auto [radius, error] = _attorno(p, centre);
  for (int iteration = 0; iteration < 12; ++iteration) {
    QPointF g;
    for (QPointF q : p) {
      const double d = len(q - centre);
      if (d > 1e-12) g += (q - centre) * ((d - radius) / d);
    }
    const QPointF step = g * (2.0 / n);
    if (len(step) <= radius * 1e-9) break;
    bool accepted = false;
    for (double t : {1.0, 0.5, 0.25, 0.125}) {
      const QPointF trial = centre + step * t;
      const auto [r, e] = _attorno(p, trial);
      if (e < error - 1e-12) {
        centre = trial;
        radius = r;
        error = e;
        accepted = true;
        break;
      }
    }
    if (!accepted) break;
  }
  return centre;
}

}  // namespace

double _distanzaDallaRetta(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double l = len(d);
  return l > 1e-12 ? std::abs(cross(p - a, d)) / l : len(p - a);
}

std::pair<double, double> _attorno(const std::vector<QPointF>& p, QPointF centre) {
  if (p.empty()) return {0.0, 0.0};
  double mean = 0.0;
  for (QPointF q : p) mean += len(q - centre);
  mean /= static_cast<double>(p.size());
  double sq = 0.0;
  for (QPointF q : p) {
    const double d = len(q - centre) - mean;
    sq += d * d;
  }
  return {mean, std::sqrt(sq / static_cast<double>(p.size()))};
}

double svolta(QPointF a, QPointF b, QPointF c) {
  const QPointF d1 = b - a, d2 = c - b;
  const double l1 = len(d1), l2 = len(d2);
  if (l1 <= 1e-12 || l2 <= 1e-12) return 0.0;
  return std::acos(std::clamp(dot(d1, d2) / (l1 * l2), -1.0, 1.0));
}

double storto(const std::vector<QPointF>& p, int i, int j) {
  if (j - i <= 1) return 0.0;
  const int k = static_cast<int>(std::floor((j - i) * 0.15));
  if (j - i - 2 * k > 3) {
    i += k;
    j -= k;
  }
  const QPointF a = p[static_cast<size_t>(i)], b = p[static_cast<size_t>(j)];
  if (len(b - a) <= 1e-9) return std::numeric_limits<double>::infinity();
  if (j - i <= 1) return 0.0;
  double sum = 0.0;
  for (int m = i + 1; m < j; ++m) sum += _distanzaDallaRetta(p[static_cast<size_t>(m)], a, b);
  return sum / (j - i - 1) / len(b - a);
}

std::vector<int> spigoli(const std::vector<QPointF>& p, double tolerance) {
  const int n = static_cast<int>(p.size());
  std::vector<int> out;
  if (n < 3) {
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
  }
  out = {0, n - 1};
  std::vector<std::pair<int, int>> stack{{0, n - 1}};
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    int far = -1;
    double farDistance = -1.0;
    for (int m = a + 1; m < b; ++m) {
      const double d = _distanzaDallaRetta(p[static_cast<size_t>(m)], p[static_cast<size_t>(a)],
                                           p[static_cast<size_t>(b)]);
      if (d > farDistance) {
        farDistance = d;
        far = m;
      }
    }
    if (far >= 0 && farDistance > tolerance) {
      out.push_back(far);
      stack.push_back({a, far});
      stack.push_back({far, b});
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

RettaDelLato rettaDelLato(const std::vector<QPointF>& p, int i, int j) {
  const int k = static_cast<int>(std::floor((j - i) * 0.15));
  if (j - i - 2 * k > 1) {
    i += k;
    j -= k;
  }
  const size_t from = static_cast<size_t>(i), to = static_cast<size_t>(j);
  const QPointF m = centroid(p, from, to);
  const double angle = principalAngle(p, from, to, m);
  return {QPointF(std::cos(angle), std::sin(angle)), m};
}

std::optional<QPointF> incrocio(const RettaDelLato& l1, const RettaDelLato& l2) {
  const double x = cross(l1.dir, l2.dir);
  if (std::abs(x) <= 1e-6) return std::nullopt;
  return l1.punto + l1.dir * (cross(l2.punto - l1.punto, l2.dir) / x);
}

std::optional<CerchioMigliore> cerchioMigliore(const std::vector<QPointF>& p) {
  if (p.size() < 3) return std::nullopt;
  const QPointF c = centroid(p, 0, p.size() - 1);
  double suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
  for (QPointF q : p) {
    const double u = q.x() - c.x(), v = q.y() - c.y();
    suu += u * u;
    svv += v * v;
    suv += u * v;
    suuu += u * u * u;
    svvv += v * v * v;
    suvv += u * v * v;
    svuu += v * u * u;
  }
  if (suu + svv <= 1e-18) return std::nullopt;
  const double det = suu * svv - suv * suv;
  if (std::abs(det) <= 1e-10 * (suu + svv) * (suu + svv)) return std::nullopt;
  const double pp = (suuu + suvv) / 2.0, qq = (svvv + svuu) / 2.0;
  const QPointF algebraic = c + QPointF((svv * pp - suv * qq) / det, (suu * qq - suv * pp) / det);
  const QPointF centre = refinedCentre(p, algebraic);
  const auto [radius, error] = _attorno(p, centre);
  if (!std::isfinite(radius) || !(radius > 1e-9)) return std::nullopt;
  return CerchioMigliore{centre, radius, error};
}

std::optional<OvaleMigliore> ovaleMigliore(const std::vector<QPointF>& p) {
  if (p.size() < 6) return std::nullopt;
  const QPointF c = centroid(p, 0, p.size() - 1);
  const double theta = principalAngle(p, 0, p.size() - 1, c);
  const QPointF a = rightHanded(QPointF(std::cos(theta), std::sin(theta)));
  const QPointF b(-a.y(), a.x());
  double sxx = 0, syy = 0, sxy = 0, sx = 0, sy = 0;
  for (QPointF q : p) {
    const double x = dot(q - c, a) * dot(q - c, a);
    const double y = dot(q - c, b) * dot(q - c, b);
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
    sx += x;
    sy += y;
  }
  const double det = sxx * syy - sxy * sxy;
  if (std::abs(det) <= 1e-12 * sxx * syy || det == 0) return std::nullopt;
  const double coefA = (syy * sx - sy * sxy) / det;
  const double coefB = (sxx * sy - sxy * sx) / det;
  if (!(coefA > 0) || !(coefB > 0)) return std::nullopt;
  const double ra = 1.0 / std::sqrt(coefA), rb = 1.0 / std::sqrt(coefB);
  OvaleMigliore out;
  out.centre = c;
  if (rb > ra) {
    out.axis = rightHanded(b);
    out.major = rb;
    out.minor = ra;
  } else {
    out.axis = a;
    out.major = ra;
    out.minor = rb;
  }
  const QPointF minorAxis(-out.axis.y(), out.axis.x());
  double sum = 0.0;
  for (QPointF q : p) {
    const double u = dot(q - c, out.axis) / out.major;
    const double v = dot(q - c, minorAxis) / out.minor;
    sum += std::abs(std::sqrt(u * u + v * v) - 1.0);
  }
  out.error = sum / static_cast<double>(p.size());
  return out;
}

}  // namespace orv
