#pragma once

// Needle prints laid as the engine's needle program lays its stamps: each pixel whose
// centre lies in a print's square takes the footprint's coverage at that centre, for the
// anti-alias band of the print's own size, and the print is laid over what is there.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/brushes/needle_footprint.h"

namespace orv {

// One hit of a needle stroke: the footprint's square centred on `at`, `radius` its half
// side, turned by `angle` (radians), its ink at `alpha`.
struct NeedlePrint {
  QPointF at;
  double radius = 0;
  double angle = 0;
  double alpha = 1;
};

// The target rectangle the prints can touch.
QRectF needlePrintsBounds(const std::vector<NeedlePrint>& prints, const QTransform& toTarget);

// Lays the prints, in order, each over the one before, in the ink's colour (its alpha not
// used) over `target` (Format_ARGB32_Premultiplied); toTarget maps the prints' units to
// target pixels and keeps shapes (turns, moves, one scale for both axes). `inkFactor`
// scales each footprint's coverage (the bundle's ink in aged skin). Pixels outside clip
// (when given) are left alone.
void layNeedlePrints(QImage& target, const QTransform& toTarget, const ImprontaAgo& footprint,
                     const std::vector<NeedlePrint>& prints, std::uint32_t ink, double inkFactor = 1,
                     const QRect& clip = QRect());

}  // namespace orv
