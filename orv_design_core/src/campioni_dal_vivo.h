#pragma once

// The engine samples of a stroke recorded while it was drawn live, with three reference
// points, so a replay stamps exactly what was drawn. Immutable once made; a stroke and its
// copies share one.

#include <QPointF>
#include <array>
#include <vector>

namespace orv {

struct CampioniDalVivo {
  // Six numbers per sample: x and y in native engine pixels, pressure, tilt, azimuth and
  // the time stamp in seconds.
  std::vector<double> campioni{};
  // The stroke's first, middle and last point, in the samples' native pixels.
  std::array<QPointF, 3> riferimenti{};
};

}  // namespace orv
