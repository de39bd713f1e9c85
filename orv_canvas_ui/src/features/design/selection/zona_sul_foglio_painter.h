#pragma once

// The chosen zone drawn over the active sheet, and the oval a live marquee would add: a pale
// line under blue dashes that keep their on-screen size at any zoom. Draws only; input
// passes through to the canvas.

#include <QPainterPath>
#include <QRectF>
#include <optional>

#include "orv_design_core/src/model/zona_scelta.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

class ZonaDellaSelezione;

struct ZonaSulFoglioPainter {
  static constexpr std::uint32_t kBlu = 0xFF2563EB;

  // Repaints when it notifies; read while painting.
  const ZonaDellaSelezione* zona = nullptr;
  // The sheet in its own coordinates: the bounds of an inverted zone.
  QRectF foglio{};
  // The live marquee of the oval shape; none otherwise.
  std::optional<QRectF> marquee{};
  // The view's largest scale.
  double zoom = 1;

  // Scene units of one on-screen line: 1.6 px at this zoom.
  double unita() const { return zoom > 0 ? 1.6 / zoom : 1.6; }
  void paint(Canvas& canvas) const;
  bool shouldRepaint(const ZonaSulFoglioPainter& previous) const;
};

// The dashes along every contour of the path, each `lunghezza` long every twice that,
// starting at each contour's first point; a dash turns corners with its contour.
QPainterPath trattiLungoIlPercorso(const QPainterPath& path, double lunghezza);

}  // namespace orv::ui
