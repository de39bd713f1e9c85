#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contorno_al_dito.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/selection/contorno_al_dito.h"
#include "orv_design_core/src/forma_rapida/scelte.h"

namespace orv::ui {
namespace {

// A finger that travels this far in logical pixels is no tap.
constexpr double kTapTravel = 28;
constexpr double kMinStep = 1.4;

}  // namespace

double DesignScreenContornoAlDito::_contornoRaggioPartenza() const {
  return raggioZonaPartenzaContorno(s_._viewport().scale());
}

void DesignScreenContornoAlDito::_contornoComincia(const PointerEvent& event, QPointF point) {
  s_._contourPointer = event.pointer;
  s_._contourLeftStart = false;
  s_._contourLastMoveUs = s_._timers().nowMicros();
  s_._contourPoints = {point};
}

void DesignScreenContornoAlDito::_contornoToccoFuoriGiu(const PointerEvent& event, QPointF workspacePoint,
                                                        QPointF point) {
  s_._contourTapPointer.reset();
  s_._contourTapDown.reset();
  s_._contourTapScene.reset();
  if (s_._activePointerIds.size() != 1 || dentroIlContorno(s_._contourPoints, point)) return;
  s_._contourTapPointer = event.pointer;
  s_._contourTapDown = event.position;
  s_._contourTapScene = workspacePoint;
}

bool DesignScreenContornoAlDito::_contornoSegue(QPointF point) {
  std::vector<QPointF>& points = s_._contourPoints;
  if (points.empty()) return false;
  const QPointF start = points.front();
  const double radius = _contornoRaggioPartenza();
  if (!s_._contourLeftStart) s_._contourLeftStart = fuoriDallaZonaDiPartenza(start, point, radius);
  const QPointF q = puntoDelContorno(start, point, s_._contourLeftStart, radius);
  const QPointF last = points.back();
  if (std::hypot(q.x() - last.x(), q.y() - last.y()) <= kMinStep) return false;
  points.push_back(q);
  s_._contourLastMoveUs = s_._timers().nowMicros();
  return true;
}

std::optional<std::vector<QPointF>> DesignScreenContornoAlDito::_contornoFermoPulito(QPointF release) const {
  if (!s_._contourLastMoveUs || s_._quickShapeStrength <= 0 || s_._contourPoints.empty()) return std::nullopt;
  const std::int64_t holdMs = std::clamp(s_._quickShapeHoldMs, 250, 5000);
  if ((s_._timers().nowMicros() - *s_._contourLastMoveUs) / 1000 < holdMs) return std::nullopt;
  const QPointF start = s_._contourPoints.front();
  if (fuoriDallaZonaDiPartenza(start, release, _contornoRaggioPartenza())) return std::nullopt;
  const double zoom = std::clamp(s_._viewport().scale(), 0.05, 1000.0);
  return contornoPulito(s_._contourPoints, s_._quickShapeStrength / 100.0, 2.0 / zoom);
}

bool DesignScreenContornoAlDito::_contornoRilascio(const PointerEvent& event) {
  DesignScreenImageHelpers helpers(s_);
  if (s_._contourTapPointer == event.pointer) {
    const std::optional<QPointF> down = std::exchange(s_._contourTapDown, std::nullopt);
    const std::optional<QPointF> tap = std::exchange(s_._contourTapScene, std::nullopt);
    s_._contourTapPointer.reset();
    const double travel =
        down ? std::hypot(event.position.x() - down->x(), event.position.y() - down->y()) : 0;
    if (travel >= kTapTravel || !tap || !s_._contourClosed) return true;
    helpers._clearContour();
    if (!DesignScreenSelezioneAlTocco(s_)._selezionaAlTocco(*tap, true))
      DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
    return true;
  }
  if (s_._contourPointer != event.pointer) return false;
  s_._contourPointer.reset();
  const std::optional<QPointF> tap = std::exchange(s_._contourTapScene, std::nullopt);
  if (s_._contourClosed) return true;
  DesignScreenSelectionHud hud(s_);
  if (s_._contourLeftStart) {
    if (s_._contourPoints.size() < 3) return true;
    const QPointF release = DesignScreenStroke(s_)._sceneFromCanvasGlobal(event);
    if (std::optional<std::vector<QPointF>> clean = _contornoFermoPulito(release)) {
      pointerTrace(s_, "contour.forma_rapida", {{"punti", static_cast<int>(clean->size())}});
      clean->push_back(clean->front());
      s_._contourPoints = std::move(*clean);
      hud._closeContourAtStart();
    } else {
      hud._closeContourAtStart(release);
    }
    return true;
  }
  helpers._clearContour();
  if (tap) DesignScreenSelezioneAlTocco(s_)._selezionaAlTocco(*tap, true);
  return true;
}

}  // namespace orv::ui
