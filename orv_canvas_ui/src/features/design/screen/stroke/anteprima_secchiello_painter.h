#pragma once

// The smart bucket's preview over the canvas: the outlines of the area it would fill,
// mapped from sheet coordinates to the screen, filled even-odd in the pen colour and edged
// with it.

#include <QPointF>
#include <cstdint>
#include <vector>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

struct AnteprimaSecchielloPainter {
  static constexpr double kOpacitaRiempimento = 0.45;
  static constexpr double kSpessoreBordo = 1.5;

  std::vector<std::vector<QPointF>> contorni{};
  ViewMatrix foglioASchermo{};
  std::uint32_t colore = 0xFF000000;

  // Outlines of fewer than 3 points are left out.
  void paint(Canvas& canvas) const;
  bool shouldRepaint(const AnteprimaSecchielloPainter& previous) const;
};

}  // namespace orv::ui
