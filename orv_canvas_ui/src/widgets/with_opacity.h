#pragma once

// A colour with its alpha scaled by an opacity, or set to a value.

#include <QColor>
#include <cstdint>

namespace orv::ui {

inline QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

inline QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(float(alpha));
  return c;
}

inline QColor withAlpha(std::uint32_t argb, double alpha) {
  return withAlpha(QColor::fromRgba(argb), alpha);
}

}  // namespace orv::ui
