#pragma once

// Paints the pulled string between the pen and the ink point, sized so that it looks the
// same at every zoom.

#include <QPointF>

#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

struct FiloDellaCorrezione {
  QPointF punta;
  QPointF penna;
  double scala = 1.0;

  void paint(Canvas& canvas) const;
  bool shouldRepaint(const FiloDellaCorrezione& previous) const;
};

}  // namespace orv::ui
