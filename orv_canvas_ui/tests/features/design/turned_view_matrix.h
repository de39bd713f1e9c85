#pragma once

// A view matrix that scales, turns about z and translates, for pointer and gesture tests.

#include <cmath>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv::ui {

inline ViewMatrix turnedViewMatrix(double scale, double angle, double tx = 0, double ty = 0) {
  ViewMatrix m = identityViewMatrix();
  m[0] = scale * std::cos(angle);
  m[1] = scale * std::sin(angle);
  m[4] = -m[1];
  m[5] = m[0];
  m[12] = tx;
  m[13] = ty;
  return m;
}

}  // namespace orv::ui
