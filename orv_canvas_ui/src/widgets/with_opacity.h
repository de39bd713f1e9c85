#pragma once

// A colour with its alpha scaled by an opacity.

#include <QColor>

namespace orv::ui {

inline QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

}  // namespace orv::ui
