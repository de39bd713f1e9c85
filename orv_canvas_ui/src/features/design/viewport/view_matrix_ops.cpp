#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"

#include <QTransform>

namespace orv::ui {

ViewMatrix multiplyViewMatrix(const ViewMatrix& a, const ViewMatrix& b) {
  ViewMatrix r{};
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  }
  return r;
}

ViewMatrix viewTranslation(double x, double y) {
  ViewMatrix t = identityViewMatrix();
  t[12] = x;
  t[13] = y;
  return t;
}

ViewMatrix viewUniformScale(double s) {
  ViewMatrix m = identityViewMatrix();
  m[0] = s;
  m[5] = s;
  m[10] = s;
  return m;
}

QPointF mapByViewMatrix(const ViewMatrix& m, QPointF p) {
  return {m[0] * p.x() + m[4] * p.y() + m[12], m[1] * p.x() + m[5] * p.y() + m[13]};
}

QPointF unmapByViewMatrix(const ViewMatrix& m, QPointF p) {
  bool invertible = false;
  const QTransform inverse = QTransform(m[0], m[1], m[4], m[5], m[12], m[13]).inverted(&invertible);
  return invertible ? inverse.map(p) : p;
}

}  // namespace orv::ui
