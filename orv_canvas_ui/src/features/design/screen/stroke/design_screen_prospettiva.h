#pragma once

// The editor's perspective guides: switched on and off, their mode, a vanishing point
// grabbed and dragged by one pointer, ink snapped onto the guide a stroke starts along,
// and their painting and bar over the canvas.

#include <QPointF>
#include <QWidget>
#include <optional>

#include "orv_canvas_ui/src/features/design/screen/stroke/guide_prospettiva_painter.h"

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

// The vanishing point nearest to p within the distance (the limit counts); on a tie the
// later point wins.
std::optional<int> puntoSotto(const GuideProspettiva& guide, QPointF p, double maxDistance);

class DesignScreenProspettiva {
 public:
  explicit DesignScreenProspettiva(DesignScreenState& state) : s_(state) {}

  // Two-point guides with snapping on when off, off when on; nothing before the canvas
  // has a size.
  void _toggleProspettiva();
  // Another mode starts from its own points and keeps the snapping switch.
  void _prospettivaModo(ModoProspettiva modo);
  void _prospettivaAggancia();
  // The largest axis scale of the view, 1 when it is not positive.
  double _scalaVista() const;
  // With the guides shown and no point held: grabs the point within 26 screen pixels.
  bool _prospettivaPrendi(const PointerEvent& event, QPointF scenePos);
  // True for the holding pointer; the held point follows it.
  bool _prospettivaTira(const PointerEvent& event);
  // True when the pointer held a point, which it now lets go.
  bool _prospettivaLascia(int pointer);
  // A pen or eraser ink point snapped onto the guide the stroke started along; the first
  // 12 screen pixels stay on the stroke's first point.
  QPointF _agganciaAllaProspettiva(QPointF point);

  GuideProspettivaPainter _guideProspettivaPainter(QPointF viewerOrigin) const;
  // The guides' painting, keyed "prospettiva_guide"; none while the guides are off.
  QWidget* _prospettivaSopraLaTela(QWidget* parent, QPointF viewerOrigin);
  // None while the guides are off.
  QWidget* _barraProspettiva(QWidget* parent);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
