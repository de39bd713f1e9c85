#include "orv_design_core/src/brushes/curva_mano.h"

#include <algorithm>
#include <cmath>

#include "platform/src/json/json.h"

namespace orv {

double CurvaMano::tra(double value, double low, double high) {
  if (low >= high) return high;
  return std::clamp(value, low, high);
}

CurvaMano CurvaMano::sistemata() const {
  CurvaMano c;
  c.x1 = tra(x1, 0.05, 0.9);
  c.x2 = tra(x2, c.x1 + 0.05, 0.95);
  c.y1 = tra(y1, 0, 1);
  c.y2 = tra(y2, c.y1, 1);
  return c;
}

bool CurvaMano::eDritta() const {
  return std::abs(x1 - y1) < 0.01 && std::abs(x2 - y2) < 0.01;
}

double CurvaMano::valuta(double x) const {
  return CurvaPreparata(*this).valuta(x);
}

CurvaPreparata::CurvaPreparata(const CurvaMano& curva) {
  const CurvaMano c = curva.sistemata();
  const double X[4] = {0, c.x1, c.x2, 1};
  const double Y[4] = {0, c.y1, c.y2, 1};
  double D[3];
  for (int k = 0; k < 3; ++k) D[k] = (Y[k + 1] - Y[k]) / std::max(X[k + 1] - X[k], 1e-9);
  double M[4] = {D[0], 0, 0, D[2]};
  for (int k = 1; k < 3; ++k) M[k] = D[k - 1] * D[k] > 0 ? (D[k - 1] + D[k]) / 2 : 0;
  // Fritsch and Carlson: tangents too steep for their secant are scaled back, so no
  // segment overshoots.
  for (int k = 0; k < 3; ++k) {
    if (D[k] == 0) {
      M[k] = M[k + 1] = 0;
      continue;
    }
    const double a = M[k] / D[k], b = M[k + 1] / D[k];
    if (a * a + b * b > 9) {
      const double t = 3 / std::sqrt(a * a + b * b);
      M[k] = t * a * D[k];
      M[k + 1] = t * b * D[k];
    }
  }
  std::copy(X, X + 4, X_);
  std::copy(Y, Y + 4, Y_);
  std::copy(M, M + 4, M_);
}

double CurvaPreparata::valuta(double x) const {
  x = std::clamp(x, 0.0, 1.0);
  int k = 0;
  while (k < 2 && x > X_[k + 1]) ++k;
  const double h = X_[k + 1] - X_[k];
  if (h <= 0) return Y_[k];
  const double s = (x - X_[k]) / h, s2 = s * s, s3 = s2 * s;
  const double y = (2 * s3 - 3 * s2 + 1) * Y_[k] + (s3 - 2 * s2 + s) * h * M_[k] +
                   (-2 * s3 + 3 * s2) * Y_[k + 1] + (s3 - s2) * h * M_[k + 1];
  return std::clamp(y, 0.0, 1.0);
}

std::optional<CurvaMano> CurvaMano::daLista(const Json& value) {
  if (!value.is_array() || value.size() != 4) return std::nullopt;
  double n[4];
  for (int i = 0; i < 4; ++i) {
    const Json& e = value[size_t(i)];
    if (!e.is_number()) return std::nullopt;
    n[i] = e.get<double>();
    if (!std::isfinite(n[i])) return std::nullopt;
  }
  return CurvaMano{n[0], n[1], n[2], n[3]}.sistemata();
}

QString CurvaMano::toString() const {
  return QStringLiteral("CurvaMano(%1, %2, %3, %4)").arg(x1).arg(y1).arg(x2).arg(y2);
}

}  // namespace orv
