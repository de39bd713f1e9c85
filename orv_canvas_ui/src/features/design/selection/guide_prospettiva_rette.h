#pragma once

// The lines the perspective guides offer: a mode's starting points, its own directions,
// the directions at a point and the one a stroke follows.

#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva.h"

namespace orv::ui {

// The mode's starting points on a canvas: one point at (w/2, 0.37 h), two at 7 % and 93 %
// of the width on that height, a third below the sheet at (w/2, 1.6 h); none for the
// isometric guides.
GuideProspettiva guideDalModo(ModoProspettiva modo, QSizeF canvas, bool aggancia = true);
// The mode's own directions in radians (y down): horizontal and vertical for one point,
// vertical for two, none for three, 30, 150 and 90 degrees for the isometric guides.
std::vector<double> direzioniFisse(const GuideProspettiva& guide);
// Towards each vanishing point that is not the point itself, then the fixed directions.
std::vector<double> direzioniIn(const GuideProspettiva& guide, QPointF p);
// The direction at `start` nearest to the line from start to end as undirected lines; the
// first in order on a tie. None when the two points coincide or nothing is offered.
std::optional<double> guidaPerIlTratto(const GuideProspettiva& guide, QPointF start, QPointF end);

}  // namespace orv::ui
