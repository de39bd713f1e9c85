#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_forma_vincoli.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_design_core/src/forma_rapida/vincoli.h"

namespace orv::ui {
namespace {

using K = QuickShapeKind;

QuickShapeGeometry swappedEnds(QuickShapeGeometry g) {
  if (g.controlPoints.size() >= 2) std::swap(g.controlPoints[0], g.controlPoints[1]);
  return g;
}

}  // namespace

QuickShapeGeometry DesignScreenFormaVincoli::_quickShapeConVincoli(const QuickShapeGeometry& geometry,
                                                                   std::optional<int> tirato) const {
  QuickShapeGeometry g = geometry;
  if (s_._quickShapeFinger) {
    // Dragging a line's start swings it about the far end, which stays put.
    g = g.kind == K::line && tirato == 0 ? swappedEnds(formaColDitoGiu(swappedEnds(g))) : formaColDitoGiu(g);
  }
  const DesignScreenStroke stroke(s_);
  const std::optional<CanvasSymmetryConfig> config = stroke._symmetryConfig();
  if (!stroke._symmetryInkEnabled() || !config) return g;
  if (config->axes < 2 && !config->vertical && !config->horizontal) return g;
  const double radius = 18.0 / std::clamp(s_._viewport().scale(), 0.05, 1000.0);
  return lineaAgganciata(g, config->center, direzioniGuideSimmetria(*config), radius);
}

void DesignScreenFormaVincoli::_quickShapeRivincola() {
  if (!s_._mounted()) return;
  if (s_._quickShapeArmed && s_._liveStroke) {
    s_._quickShapeHeld = DesignScreenStrokeGesture(s_)._quickShapeRiconosci(*s_._liveStroke);
  } else if (s_._quickShapeTrial && s_._quickShapeHandle) {
    s_._quickShapeTrial = _quickShapeConVincoli(*s_._quickShapeTrial, s_._quickShapeHandle);
  } else {
    return;
  }
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
}

bool DesignScreenFormaVincoli::_quickShapeDitoSu(int pointerId) {
  if (s_._quickShapeFinger != pointerId) return false;
  s_._quickShapeFinger.reset();
  _quickShapeRivincola();
  return true;
}

std::optional<QString> DesignScreenFormaVincoli::_quickShapeNotaDito() const {
  if (!s_._quickShapeFinger) return std::nullopt;
  const std::optional<QuickShapeGeometry>& shape =
      s_._quickShapeArmed ? s_._quickShapeHeld : s_._quickShapeTrial;
  if (!shape || shape->kind != K::line) return std::nullopt;
  return QString::number(static_cast<long long>(std::round(angoloLineaGradi(*shape)))) + QChar(0x00B0);
}

}  // namespace orv::ui
