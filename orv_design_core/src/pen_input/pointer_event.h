#pragma once

// What the canvas learns from one pointer report: the device, where it is and the stylus
// data the platform gives (pressure with its maximum, tilt, orientation, contact size).

#include <QPointF>
#include <cstdint>

namespace orv {

enum class PointerDeviceKind { touch, mouse, stylus, invertedStylus, trackpad, unknown };

inline bool isStylusKind(PointerDeviceKind kind) {
  return kind == PointerDeviceKind::stylus || kind == PointerDeviceKind::invertedStylus;
}

struct PointerEvent {
  int pointer = 0;
  QPointF position;
  std::int64_t timeStampUs = 0;
  PointerDeviceKind kind = PointerDeviceKind::touch;
  double pressure = 0.0;
  double pressureMax = 1.0;
  // Radians from the surface normal, 0 when upright.
  double tilt = 0.0;
  // Radians of the pen's direction in the surface plane.
  double orientation = 0.0;
  // Major radius of the contact in logical pixels; 0 when unknown.
  double radiusMajor = 0.0;
};

}  // namespace orv
