#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"

namespace orv::ui {

std::optional<int> puntoSotto(const GuideProspettiva& guide, QPointF p, double maxDistance) {
  std::optional<int> best;
  double bestDistance = 0;
  const std::vector<QPointF>& points = guide.punti();
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const QPointF& q = points[static_cast<size_t>(i)];
    const double d = std::hypot(q.x() - p.x(), q.y() - p.y());
    if (d <= maxDistance && (!best || d <= bestDistance)) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

double DesignScreenProspettiva::_scalaVista() const {
  const double scale = s_._viewport().scale();
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

bool DesignScreenProspettiva::_prospettivaPrendi(const PointerEvent& event, QPointF scenePos) {
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  if (!guide || s_._prospettivaPuntatore) return false;
  const std::optional<int> index = puntoSotto(*guide, scenePos, 26.0 / _scalaVista());
  if (!index) return false;
  s_._prospettivaPuntatore = event.pointer;
  s_._prospettivaIndice = index;
  return true;
}

bool DesignScreenProspettiva::_prospettivaTira(const PointerEvent& event) {
  if (s_._prospettivaPuntatore != event.pointer) return false;
  const std::optional<GuideProspettiva>& guide = s_._guideProspettiva.value();
  if (!guide || !s_._prospettivaIndice) return true;
  std::vector<QPointF> points = guide->punti();
  const int index = *s_._prospettivaIndice;
  if (index < 0 || index >= static_cast<int>(points.size())) return true;
  points[static_cast<size_t>(index)] = DesignScreenStroke(s_)._sceneFromCanvasGlobal(event);
  s_._guideProspettiva.setValue(guide->copyWith(points));
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  return true;
}

bool DesignScreenProspettiva::_prospettivaLascia(int pointer) {
  if (s_._prospettivaPuntatore != pointer) return false;
  s_._prospettivaPuntatore.reset();
  s_._prospettivaIndice.reset();
  return true;
}

}  // namespace orv::ui
