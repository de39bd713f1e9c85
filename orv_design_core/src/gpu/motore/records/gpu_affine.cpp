#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"

#include <QString>
#include <cmath>
#include <limits>

namespace orv {

GpuAffine GpuAffine::dopo(const GpuAffine& p) const {
  return GpuAffine{a * p.a + c * p.b, b * p.a + d * p.b,        a * p.c + c * p.d,
                   b * p.c + d * p.d, a * p.tx + c * p.ty + tx, b * p.tx + d * p.ty + ty};
}

std::string toString(const GpuAffine& m) {
  return QStringLiteral("GpuAffine(%1, %2, %3, %4, %5, %6)")
      .arg(m.a)
      .arg(m.b)
      .arg(m.c)
      .arg(m.d)
      .arg(m.tx)
      .arg(m.ty)
      .toStdString();
}

std::array<double, 16> matriceDi(const GpuAffine& m) {
  return {m.a, m.b, 0, 0, m.c, m.d, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1};
}

double scalaDellaMatrice(const std::array<double, 16>& m) {
  const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
  const double sy = std::sqrt(m[4] * m[4] + m[5] * m[5]);
  if (std::isnan(sx) || std::isnan(sy)) return std::numeric_limits<double>::quiet_NaN();
  return std::min(sx, sy);
}

}  // namespace orv
