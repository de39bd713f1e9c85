#pragma once

// Six numbers mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty); the identity by default.

#include <QTransform>
#include <array>
#include <string>

namespace orv {

struct GpuAffine {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  QTransform comeTrasformazione() const { return QTransform(a, b, c, d, tx, ty); }
  // This after `prima`: first prima, then this.
  GpuAffine dopo(const GpuAffine& prima) const;
  friend bool operator==(const GpuAffine&, const GpuAffine&) = default;
};

std::string toString(const GpuAffine& affine);
// The canvas matrix, column by column.
std::array<double, 16> matriceDi(const GpuAffine& affine);
// The smaller of the two axis scales of a column-major 4 × 4 matrix; NaN when either is.
double scalaDellaMatrice(const std::array<double, 16>& m);

}  // namespace orv
