#include "orv_canvas_ui/src/features/design/screen/design_screen_selection_hud.h"

#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_contorno_al_dito.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/features/design/selection/contorno_al_dito.h"

namespace orv::ui {

void DesignScreenSelectionHud::_closeContourAtStart(std::optional<QPointF> end) {
  std::vector<QPointF>& points = s_._contourPoints;
  if (s_._contourClosed || points.size() < 3) return;
  const QPointF e = end.value_or(points.back());
  if (fuoriDallaZonaDiPartenza(points.front(), e, DesignScreenContornoAlDito(s_)._contornoRaggioPartenza()))
    return;
  if (points.back() != points.front()) points.push_back(points.front());
  s_._contourClosed = true;
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenZonaSelezione(s_)._zonaDalContorno(points);
  s_._contourBlinkCtrl().repeat(true);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
