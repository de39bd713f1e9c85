#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_state.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace orv::ui {

std::size_t HoverCursorState::hash() const {
  std::size_t h = std::hash<double>()(position.x());
  const auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(std::hash<double>()(position.y()));
  mix(std::hash<double>()(radiusPx));
  mix(std::hash<bool>()(isEraser));
  mix(fillColor ? std::hash<quint32>()(*fillColor) + 1 : 0);
  return h;
}

double hoverCursorRadiusPx(bool isEraser, double width, double viewScale) {
  const double scale = (std::isfinite(viewScale) && viewScale > 0.001) ? viewScale : 1.0;
  const double r = (isEraser ? width : width / 2.0) * scale;
  if (!std::isfinite(r)) return 3.0;
  return std::clamp(r, 3.0, 220.0);
}

std::optional<quint32> hoverCursorFillColor(quint32 penColor, double penOpacity, bool isEraser,
                                            bool anteprima) {
  if (isEraser || !anteprima) return std::nullopt;
  const double opacity = std::isfinite(penOpacity) ? penOpacity : 1.0;
  const double alpha = std::clamp(((penColor >> 24) & 0xFF) / 255.0 * opacity * 0.45, 0.08, 0.6);
  return (static_cast<quint32>(std::lround(alpha * 255.0)) << 24) | (penColor & 0x00FFFFFFu);
}

}  // namespace orv::ui
