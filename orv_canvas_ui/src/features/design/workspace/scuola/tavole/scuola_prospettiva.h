#pragma once

// The boxes of the perspective lessons as lists of polylines: a box seen from the front
// receding toward one vanishing point, and a box standing on its near edge between two.
// The same functions draw the perspective plates and make the tracing guides of the
// one-point page (in the unit square). Canvas coordinates, y down.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace orv::ui {

using Polilinea = std::vector<QPointF>;

// The point a fraction t of the way from a toward b.
QPointF _verso(QPointF a, QPointF b, double t);

// Where the line through p1 and p2 meets the line through p3 and p4; p2 for parallel or
// degenerate lines.
QPointF incrocio(QPointF p1, QPointF p2, QPointF p3, QPointF p4);

// The visible edges of a box whose front face is `fronte`, receding by `profondita` of the
// way toward `fuga`: the closed front face, then the receding edges, then the back edges.
// A side shows only when the vanishing point lies strictly beyond it.
std::vector<Polilinea> scatolaUnPunto(const QRectF& fronte, QPointF fuga, double profondita);

// The visible edges of a box standing on its near vertical edge from `alto` to `basso`,
// between the right (`destra`) and left (`sinistra`) vanishing points; its far corners lie
// `versoS` and `versoD` of the way toward them. The far top or bottom corner shows when the
// horizon lies beyond the near edge.
std::vector<Polilinea> scatolaDuePunti(QPointF alto, QPointF basso, QPointF destra, QPointF sinistra,
                                       double versoS = 0.4, double versoD = 0.4);

// A pointer on the plate as the vanishing point in plate fractions, kept 0.06 from the sides
// and 0.08 from the top and bottom; none on a plate of no size (or for a point that is no
// number), which the plate ignores.
std::optional<QPointF> puntoDiFuga(QPointF posizione, QSizeF taglia);

}  // namespace orv::ui
