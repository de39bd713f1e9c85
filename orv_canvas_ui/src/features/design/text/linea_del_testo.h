#pragma once

// The line a text in line mode follows, as the artist draws and bends it: thinning a drawn
// stroke, bending the line around a dragged point, and which points carry handles. Pure.

#include <QPointF>
#include <vector>

namespace orv::ui {

struct LineaDelTesto {
  // Points at least 6 units apart, the last one kept; resampled to exactly 64 from 65 on,
  // keeping the first and the last.
  static std::vector<QPointF> semplifica(const std::vector<QPointF>& punti);
  // Point `indice` moved by `spostamento`, its neighbours by a raised-cosine falloff that
  // reaches nothing `raggio` (at least 1) or more indices away.
  static std::vector<QPointF> tira(const std::vector<QPointF>& punti, int indice, QPointF spostamento,
                                   double raggio);
  // Up to six indices spread evenly from the first point to the last; none below 2 points.
  static std::vector<int> indiciPallini(int quanti);
};

}  // namespace orv::ui
