#pragma once

// The engine samples of a stroke recorded while it was drawn live, with three reference
// points, so a replay stamps exactly what was drawn. Immutable once made; a stroke and its
// copies share one.

#include <QPointF>
#include <QSizeF>
#include <array>
#include <optional>
#include <vector>

namespace orv {

struct CampioniDalVivo {
  // Six numbers per sample: x and y in native engine pixels, pressure, tilt, azimuth and
  // the time stamp in seconds.
  std::vector<double> campioni{};
  // The stroke's first, middle and last point, in the samples' native pixels.
  std::array<QPointF, 3> riferimenti{};

  // The offset of a pure move that takes the stored points to the present ones; none when
  // the stroke did not move or did more than move.
  std::optional<QPointF> soloSpostatoDi(const std::vector<QPointF>& presenti) const;
  // The samples turned, scaled and moved onto the present points (azimuths turned alike);
  // none when the middle point does not follow, or a sample leaves `limite`.
  std::optional<std::vector<double>> allaPosaDi(const std::vector<QPointF>& presenti,
                                                const std::optional<QSizeF>& limite = std::nullopt) const;
};

}  // namespace orv
