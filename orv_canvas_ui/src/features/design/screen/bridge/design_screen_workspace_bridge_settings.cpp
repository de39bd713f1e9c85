// The editor's input settings mirrored on the bridge, with the setters the settings
// popups call.

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {
namespace {

void copyInto(EditorSettingsState& es, const DesignScreenState& s) {
  es.showGrid = s._showGrid;
  es.pressureGainEnabled = s._pressureOn;
  es.twoFingerPan = s._twoFingerPanEnabled;
  es.palmRejection = s._palmRejection;
  es.pencilOnly = s._pencilOnly;
  es.stylusPressureGain = s._stylusPressureGain;
  es.quickShapeHoldMs = s._quickShapeHoldMs;
  es.quickShapeStrength = s._quickShapeStrength;
  es.stylusProfile = s._stylusProfile;
}

// The canvas and its chrome draw again with the new value.
void bumpCanvasStack(DesignScreenState& s) {
  if (s._mounted()) s._canvasStackTick->setValue(s._canvasStackTick->value() + 1);
}

// A setter that finds the editor and the bridge again, and does nothing once either has
// gone: it changes the editor, lets `copyBack` write what the editor holds into the
// record, and saves the editor's toggle preferences.
template <typename T, typename Change, typename CopyBack>
std::function<void(T)> toggleSetter(DesignScreenState* state, AliveToken alive,
                                    std::weak_ptr<DesignScreenBridge> weak, Change change,
                                    CopyBack copyBack) {
  return [state, alive, weak, change, copyBack](T value) {
    if (!alive.isAlive()) return;
    change(*state, value);
    bumpCanvasStack(*state);
    if (const auto bridge = weak.lock()) copyBack(bridge->editorSettings, *state);
    DesignScreenPreferences(*state)._saveEditorTogglePrefs();
  };
}

// The pen-only, gain, hold and strength setters copy all four back.
void copyStylusFour(EditorSettingsState& es, const DesignScreenState& s) {
  es.pencilOnly = s._pencilOnly;
  es.stylusPressureGain = s._stylusPressureGain;
  es.quickShapeHoldMs = s._quickShapeHoldMs;
  es.quickShapeStrength = s._quickShapeStrength;
}

void setStrength(DesignScreenState& s, int value) {
  s._quickShapeStrength = std::clamp(value, 0, 100);
  if (s._quickShapeStrength > 0) return;
  // Strength 0 turns quick shapes off: a hold running now must not fire, and a shape it
  // already recognised is dropped.
  DesignScreenStrokeGesture(s)._stopQuickShapeHoldTimer();
  s._quickShapeArmed = false;
  s._quickShapeHeld.reset();
}

}  // namespace

void DesignScreenWorkspaceBridge::_syncEditorSettingsToBridge(std::shared_ptr<DesignScreenBridge> bridge) {
  if (!bridge) {
    ProviderContainer* container = s_._container();
    if (!container || container->isDisposed()) return;
    bridge = container->read(designScreenBridgeProvider);
  }
  EditorSettingsState& es = bridge->editorSettings;
  copyInto(es, s_);
  es.readTool = bridge->readTool;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const std::weak_ptr<DesignScreenBridge> weak = bridge;
  es.setShowGrid = toggleSetter<bool>(
      state, alive, weak, [](DesignScreenState& s, bool on) { s._showGrid = on; },
      [](EditorSettingsState& e, const DesignScreenState& s) { e.showGrid = s._showGrid; });
  es.setTwoFingerPan = toggleSetter<bool>(
      state, alive, weak, [](DesignScreenState& s, bool on) { s._twoFingerPanEnabled = on; },
      [](EditorSettingsState& e, const DesignScreenState& s) { e.twoFingerPan = s._twoFingerPanEnabled; });
  es.setPalmRejection = toggleSetter<bool>(
      state, alive, weak, [](DesignScreenState& s, bool on) { s._palmRejection = on; },
      [](EditorSettingsState& e, const DesignScreenState& s) { e.palmRejection = s._palmRejection; });
  es.setPencilOnly = toggleSetter<bool>(
      state, alive, weak, [](DesignScreenState& s, bool on) { s._pencilOnly = on; }, copyStylusFour);
  es.setStylusPressureGain = toggleSetter<double>(
      state, alive, weak,
      [](DesignScreenState& s, double gain) {
        if (std::isfinite(gain)) s._stylusPressureGain = std::clamp(gain, 0.5, 4.0);
      },
      copyStylusFour);
  es.setQuickShapeHoldMs = toggleSetter<int>(
      state, alive, weak,
      [](DesignScreenState& s, int ms) { s._quickShapeHoldMs = std::clamp(ms, 250, 5000); }, copyStylusFour);
  es.setQuickShapeStrength = toggleSetter<int>(state, alive, weak, setStrength, copyStylusFour);
  es.setStylusProfile = [state, alive, weak](StylusInputProfile profile) {
    if (!alive.isAlive()) return;
    state->_stylusProfile = profile;
    if (const auto b = weak.lock()) b->editorSettings.stylusProfile = profile;
    DesignScreenPreferences(*state)._saveStylusPrefs();
  };
}

}  // namespace orv::ui
