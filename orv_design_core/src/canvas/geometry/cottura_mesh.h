#pragma once

// Baking an image through a textured mesh into a new image of the mesh's bounds, one
// canvas unit a pixel unless the longer side has to be capped at 4096.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <optional>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

inline constexpr double kLatoMassimoCottura = 4096;

struct MisuraCottura {
  // Canvas units to output pixels.
  double scala = 1;
  QSize size;
};

// Nothing when the bounds are under 4 on a side or a capped side rounds to nothing.
std::optional<MisuraCottura> misuraCottura(const QRectF& bounds);

// The mesh (positions already in output pixels) drawn with the texture, high quality,
// into a transparent image of the size.
QImage cuociMesh(const CanvasVertices& mesh, const QImage& texture, QSize size);

}  // namespace orv
