#pragma once

// The editor's perspective guides as the pointer road meets them: a vanishing point is
// grabbed and dragged by one pointer, and an ink point may snap to the guides.

#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

// The vanishing point nearest to p within the distance (the limit counts); on a tie the
// later point wins.
std::optional<int> puntoSotto(const GuideProspettiva& guide, QPointF p, double maxDistance);

class DesignScreenProspettiva {
 public:
  explicit DesignScreenProspettiva(DesignScreenState& state) : s_(state) {}

  // The largest axis scale of the view, 1 when it is not positive.
  double _scalaVista() const;
  // With the guides shown and no point held: grabs the point within 26 screen pixels.
  bool _prospettivaPrendi(const PointerEvent& event, QPointF scenePos);
  // True for the holding pointer; the held point follows it.
  bool _prospettivaTira(const PointerEvent& event);
  // True when the pointer held a point, which it now lets go.
  bool _prospettivaLascia(int pointer);
  // The point snapped to the guides when their snapping is on. Ink is not snapped yet.
  QPointF _agganciaAllaProspettiva(QPointF point) const { return point; }

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
