#pragma once

// The editor's input settings as the settings popups see them: a copy of each value the
// mounted editor holds, with the setter the editor registers for it. Without an editor the
// record keeps its defaults and has no setters, so a popup's changes stay in the record.

#include <functional>

#include "orv_canvas_ui/src/features/design/tool/tool_state.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"

namespace orv::ui {

struct EditorSettingsState {
  // The editor's live tool state; set when an editor takes the bridge.
  std::function<ToolState()> readTool;

  bool showGrid = false;
  // Whether the stylus pressure gain shapes pen pressure at all; not shown.
  bool pressureGainEnabled = false;
  bool twoFingerPan = true;
  bool palmRejection = true;
  bool pencilOnly = true;
  double stylusPressureGain = 2.0;
  int quickShapeHoldMs = 1500;
  int quickShapeStrength = 50;
  StylusInputProfile stylusProfile = StylusInputProfile::generic;

  std::function<void(bool)> setShowGrid;
  std::function<void(bool)> setTwoFingerPan;
  std::function<void(bool)> setPalmRejection;
  std::function<void(bool)> setPencilOnly;
  std::function<void(double)> setStylusPressureGain;
  std::function<void(int)> setQuickShapeHoldMs;
  std::function<void(int)> setQuickShapeStrength;
  std::function<void(StylusInputProfile)> setStylusProfile;

  // What readTool gives, or the initial tool state while no editor answers.
  ToolState _tool() const;
  double penWidth() const { return _tool().penWidth; }
};

}  // namespace orv::ui
