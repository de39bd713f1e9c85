#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_bar.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/widgets/barra_simmetria.h"

namespace orv::ui {

void DesignScreenSelectionBar::setAxes(std::int64_t n) {
  CanvasStateAccessors a(s_);
  a._symmetryAxes(n);
  if (n > 0) {
    a._symmetryVertical(false);
    a._symmetryHorizontal(false);
    a._symmetryLastRadialAxes(n);
    DesignScreenStroke(s_)._ensureInkToolForSymmetry();
  }
  saved();
}

void DesignScreenSelectionBar::setMandala(bool on) {
  CanvasStateAccessors a(s_);
  a._symmetryMandala(on);
  if (on && a._symmetryAxes() < 2) {
    a._symmetryAxes(std::clamp<std::int64_t>(a._symmetryLastRadialAxes(), 2, 12));
    a._symmetryVertical(false);
    a._symmetryHorizontal(false);
    DesignScreenStroke(s_)._ensureInkToolForSymmetry();
  }
  saved();
}

int DesignScreenSelectionBar::_raggiMostrati() const {
  const CanvasStateAccessors a(s_);
  const std::int64_t axes = a._symmetryAxes();
  return static_cast<int>(axes >= 2 ? axes : std::clamp<std::int64_t>(a._symmetryLastRadialAxes(), 2, 12));
}

BarraSimmetria* DesignScreenSelectionBar::_buildSymmetryBottomBar(QWidget* parent) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  BarraSimmetriaParams params;
  params.onRaggi = [state, alive](int n) {
    if (alive.isAlive()) DesignScreenSelectionBar(*state).setAxes(n);
  };
  params.onInizio = [state, alive] {
    if (!alive.isAlive() || CanvasStateAccessors(*state)._symmetryAxes() > 1) return;
    DesignScreenSelectionBar bar(*state);
    bar.setAxes(bar._raggiMostrati());
  };
  params.onSpecchiati = [state, alive] {
    if (alive.isAlive())
      DesignScreenSelectionBar(*state).setMandala(!CanvasStateAccessors(*state)._symmetryMandala());
  };
  auto* bar = new BarraSimmetria(std::move(params), parent);
  _aggiornaBarraSimmetria(*bar);
  return bar;
}

void DesignScreenSelectionBar::_aggiornaBarraSimmetria(BarraSimmetria& bar) const {
  const CanvasStateAccessors a(s_);
  bar.aggiorna(_raggiMostrati(), a._symmetryAxes() > 1, a._symmetryMandala());
}

void DesignScreenSelectionBar::saved() {
  DesignScreenStroke(s_)._persistSymmetryState();
  bump(*s_._canvasRepaintTick);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
