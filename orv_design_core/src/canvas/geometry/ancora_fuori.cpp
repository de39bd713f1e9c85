#include "orv_design_core/src/canvas/geometry/ancora_fuori.h"

#include <algorithm>

namespace orv {

double quotaFuoriDalFoglio(const QRectF& rect, const QRectF& sheet) {
  const double area = rect.width() * rect.height();
  if (!(area > 0)) {
    const QPointF c = rect.center();
    const bool on =
        c.x() >= sheet.left() && c.x() < sheet.right() && c.y() >= sheet.top() && c.y() < sheet.bottom();
    return on ? 0 : 1;
  }
  const QRectF inside = rect.intersected(sheet);
  if (!(inside.width() > 0) || !(inside.height() > 0)) return 1;
  return std::clamp(1 - inside.width() * inside.height() / area, 0.0, 1.0);
}

}  // namespace orv
