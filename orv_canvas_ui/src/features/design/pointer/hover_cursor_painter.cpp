#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_painter.h"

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

}  // namespace orv::ui
