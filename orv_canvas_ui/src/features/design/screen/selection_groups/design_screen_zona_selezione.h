#pragma once

// The editor's operations that feed pieces into its selection zone, save the zone on the
// active sheet, and build the zone bar under the canvas.

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/selection/zona_sul_foglio_painter.h"

namespace orv::ui {

class DesignBarraZona;

class DesignScreenZonaSelezione {
 public:
  explicit DesignScreenZonaSelezione(DesignScreenState& state) : s_(state) {}

  // A rectangle (or, in the oval shape, the oval inscribed in it) joins the zone; nothing
  // under one unit on either side.
  void _zonaDaRettangolo(const QRectF& rect);
  // An outline joins the zone; nothing under 3 points.
  void _zonaDalContorno(const std::vector<QPointF>& punti);
  // A tap on empty space clears the zone in the new-zone mode.
  void _zonaToccoAVuoto();
  bool _zonaOvale() const;
  // Saves the zone, while it holds something, on the active sheet as "Zone n".
  void _salvaZona();
  // The add and cut mode chips and the panel chip, in the zone card.
  DesignBarraZona* _buildBarraZona(QWidget* parent);
  // The zone over the active sheet of that size, with the live marquee's oval in the oval
  // shape (the canvas draws the other marquees itself).
  ZonaSulFoglioPainter _zonaSulFoglio(const QSizeF& foglio) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
