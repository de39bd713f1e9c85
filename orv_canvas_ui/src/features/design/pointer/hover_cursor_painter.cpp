#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_painter.h"

#include <algorithm>

namespace orv::ui {

void HoverCursorPainter::paint(Canvas& canvas) const {
  if (!cursor_ || !cursor_->value()) return;
  const HoverCursorState& s = *cursor_->value();
  if (s.fillColor) canvas.drawCircle(s.position, s.radiusPx, CanvasPaint::fill(*s.fillColor));
  const uint32_t ringColor = s.isEraser ? 0xE6D9534F : 0xE6202028;
  canvas.drawCircle(s.position, s.radiusPx, CanvasPaint::stroke(0xCCFFFFFF, 3.0, Qt::FlatCap));
  canvas.drawCircle(s.position, s.radiusPx, CanvasPaint::stroke(ringColor, 1.2, Qt::FlatCap));
  canvas.drawCircle(s.position, 1.4, CanvasPaint::fill(ringColor));
}

QRect HoverCursorPainter::box(const HoverCursorState& state) {
  // Half the white ring's 3 px, one pixel of smoothing and one of rounding on each side.
  const double reach = std::max(state.radiusPx, 1.4) + 3.5;
  return QRectF(state.position - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
}

}  // namespace orv::ui
