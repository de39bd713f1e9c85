#pragma once

// Where the selection rail stands and how big it is drawn: its height follows the
// selection's height on screen within the canvas, and its place keeps it inside the canvas
// box next to its anchor. Also the rail's natural size, as it reports it.

#include <QPointF>
#include <QSizeF>
#include <optional>

namespace orv::ui {

// The natural height of a rail with that many buttons in its main card.
inline double railNaturalHeight(int actions) {
  return actions * 76.0 + 20.0;
}
// Natural width over natural height: the main card, a second card, then the edit card or
// the rail's own card beside it.
double railWidthRatio(int actions, bool secondCard, bool editCard, bool cardOpen);
// Never drawn below three quarters of its natural size.
double railScale(double height, double naturalHeight);

struct SelectionRailGeometry {
  double left = 0;
  double top = 0;
  double height = 0;

  // Absent, non-finite or non-positive numbers fall back: 340 for the height, 150 for the
  // least height, 0.25 (0.70 with the edit card) for the width ratio, zoom 1.
  static SelectionRailGeometry compute(std::optional<double> naturalHeight, QPointF anchor, bool editCardOpen,
                                       std::optional<double> widthRatio,
                                       std::optional<double> selectionHeight, QPointF canvasOrigin,
                                       double zoom, QSizeF canvasSize);
  friend bool operator==(const SelectionRailGeometry&, const SelectionRailGeometry&) = default;
};

}  // namespace orv::ui
