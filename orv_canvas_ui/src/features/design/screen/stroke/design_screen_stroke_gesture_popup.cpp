// The quick-shape popup's side of the editor: when it shows, what it shows, and the hold
// time and strength it sets.

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_forma_vincoli.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/widgets/design_quick_shape_popup.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

void DesignScreenStrokeGesture::_quickShapeRegola(std::optional<int> attesaMs, std::optional<int> forza) {
  if (attesaMs) s_._quickShapeHoldMs = std::clamp(*attesaMs, 250, 5000);
  if (forza) s_._quickShapeStrength = std::clamp(*forza, 0, 100);
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed()) {
    EditorSettingsState& settings = container->read(designScreenBridgeProvider)->editorSettings;
    settings.quickShapeHoldMs = s_._quickShapeHoldMs;
    settings.quickShapeStrength = s_._quickShapeStrength;
  }
  DesignScreenPreferences(s_)._saveEditorTogglePrefs();
}

bool DesignScreenStrokeGesture::_pillolaFormaRapidaMostrata() const {
  if (s_._quickShapeArmed && s_._quickShapeAnchor) return true;
  return s_._quickShapeTrial && CanvasStateAccessors(s_)._tool() == DrawTool::pen;
}

DesignQuickShapeHoldPopupParams DesignScreenStrokeGesture::_pillolaFormaRapida() const {
  DesignQuickShapeHoldPopupParams p;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  if (s_._quickShapeArmed || !s_._quickShapeTrial) {
    if (s_._quickShapeHeld) p.kinds = {s_._quickShapeHeld->kind};
  } else {
    for (const QuickShapeGeometry& choice : s_._quickShapeChoices) p.kinds.push_back(choice.kind);
    if (p.kinds.empty()) p.kinds = {s_._quickShapeTrial->kind};
    const auto at = std::find(p.kinds.begin(), p.kinds.end(), s_._quickShapeTrial->kind);
    p.selected = std::clamp(static_cast<int>(at - p.kinds.begin()), 0, static_cast<int>(p.kinds.size()) - 1);
    p.onPick = [state, alive](int index) {
      if (alive.isAlive()) DesignScreenStrokeGesture(*state)._quickShapeScegli(index);
    };
    if (s_._quickShapeHandStroke) {
      p.onByHand = [state, alive, stroke = s_._quickShapeHandStroke] {
        if (alive.isAlive()) DesignScreenStrokeGesture(*state)._commitQuickShapeToLayer(stroke);
      };
    }
  }
  p.note = DesignScreenFormaVincoli(s_)._quickShapeNotaDito();
  p.holdMs = s_._quickShapeHoldMs;
  p.strength = s_._quickShapeStrength;
  p.onHoldMsChanged = [state, alive](int ms) {
    if (alive.isAlive()) DesignScreenStrokeGesture(*state)._quickShapeRegola(ms, std::nullopt);
  };
  p.onStrengthChanged = [state, alive](int strength) {
    if (alive.isAlive()) DesignScreenStrokeGesture(*state)._quickShapeRegola(std::nullopt, strength);
  };
  return p;
}

}  // namespace orv::ui
