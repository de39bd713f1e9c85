#pragma once

// The dashed outlines drawn round each chosen layer's content over the canvas, mapped
// from sheet coordinates to the screen, so they follow pans and zooms without a rebuild.

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

// The dashes of the edge from a to b: 5 px long every 9 px, the first at a, the last cut
// at b; none for an edge shorter than 1 px.
std::vector<QLineF> tratteggio(QPointF a, QPointF b);

struct TratteggiScelti {
  static constexpr std::uint32_t kColore = 0xFF2563EB;
  static constexpr double kOpacita = 0.85;
  static constexpr double kSpessore = 1.2;

  std::vector<QRectF> rettangoli{};
  ViewMatrix foglioASchermo{};

  void paint(Canvas& canvas) const;
  // A changed matrix or a changed list of rectangles.
  bool shouldRepaint(const TratteggiScelti& previous) const;
};

}  // namespace orv::ui
