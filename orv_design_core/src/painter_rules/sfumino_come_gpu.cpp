#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"

#include <algorithm>
#include <cmath>

namespace orv {

bool isSfuminoStroke(const DrawStroke& stroke) {
  return stroke.brushId && *stroke.brushId == QLatin1String(kSfuminoBrushId);
}

double pressioneSfuminoDalPunto(double pressure) {
  if (std::isnan(pressure) || pressure < 0.01) return 0.85;
  return std::clamp(pressure, 0.2, 1.0);
}

std::array<int, 5> precedentiSfumino(int i) {
  return {std::max(i - 1, 0), std::max(i - 2, 0), std::max(i - 4, 0), std::max(i - 8, 0),
          std::max(i - 16, 0)};
}

}  // namespace orv
